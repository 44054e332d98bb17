#pragma once
// A modal dialog built from a dialog template: controls at their dialog-unit positions,
// converted to pixels with the base units of the dialog's font.

#include <functional>

#include <QDialog>
#include <QSlider>

#include "platform/dialog.h"
#include "backends/qt/control_set.h"

namespace slideshow {

// Horizontal and vertical dialog base units of a font, in pixels.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};
DialogBaseUnits dialogBaseUnits(const QFont& font);

class QtDialogWindow final : public QDialog, public DialogWindow {
public:
    using BitmapLoader = std::function<ImagePtr(int id)>;

    QtDialogWindow(QWidget* owner, const DialogTemplate& dialog, DialogProcedure& procedure,
                   const BitmapLoader& loadBitmap);

    // Delivers InitDialog, shows the dialog modally and returns the result given to endDialog.
    int run();

    void setItemText(int id, std::string_view text) override;
    std::string itemText(int id, int maxChars) override;
    void setChecked(int id, bool checked) override;
    bool isChecked(int id) override;
    void setTrackbarRangeMin(int id, int minimum, bool redraw) override;
    void setTrackbarRangeMax(int id, int maximum, bool redraw) override;
    void setTrackbarLineSize(int id, int lineSize) override;
    void setTrackbarPosition(int id, int position, bool redraw) override;
    int trackbarPosition(int id) override;
    ImagePtr setItemImage(int id, ImagePtr image) override;
    const Image* itemImage(int id) override;
    void endDialog(int result) override;

    // Escape and the close box cancel through the procedure, like the Cancel button.
    void reject() override;

private:
    void deliver(const DialogEvent& event);
    QSlider* trackbar(int id);
    void updatePageStep(QSlider* slider);

    DialogProcedure& procedure_;
    ControlSet controls_;
    bool ended_ = false;
    int result_ = 0;
};

}  // namespace slideshow
