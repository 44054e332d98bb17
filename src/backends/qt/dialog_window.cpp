/*
 * Builds a modal dialog from a template and passes what happens in it to a dialog procedure. The
 * constructor measures the font, converts the template's units to pixels and creates the controls;
 * run() then sends InitDialog and enters the modal loop. Clicks, trackbar releases and cancelling
 * all go through deliver(), which closes the dialog once the procedure has asked for its end. The
 * remaining methods let the procedure read and change controls by id.
 */
#include "backends/qt/dialog_window.h"

#include <QFontMetrics>
#include <QSlider>

#include "backends/qt/control_widgets.h"
#include "backends/qt/qt_text.h"

namespace slideshow {
namespace {

// Rounds like the system's MulDiv.
int scaleUnits(int units, int base, int divisor) {
    // Halves round away from zero: 7 units with base 6 and divisor 4 give (42 + 2) / 4 = 11, and
    // -7 units give -11. The wide product keeps the multiplication from overflowing.
    const long long product = static_cast<long long>(units) * base;
    return static_cast<int>((product >= 0 ? product + divisor / 2 : product - divisor / 2) / divisor);
}

// Horizontal units are quarters of base.x and vertical ones eighths of base.y: with a base of 6 by
// 13, 50 x 14 units become 75 x 23 pixels.
QRect toPixels(const DialogBaseUnits& base, int x, int y, int width, int height) {
    return {scaleUnits(x, base.x, 4), scaleUnits(y, base.y, 8), scaleUnits(width, base.x, 4),
            scaleUnits(height, base.y, 8)};
}

}  // namespace

DialogBaseUnits dialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // The average width of the 52 letters, rounded, and the font's height.
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing by 26 gives twice the average, so adding 1 before halving rounds it: a total of 340
    // gives 13, then 14 / 2 = 7.
    return {(letters / 26 + 1) / 2, metrics.height()};
}

// The procedure is held by reference and must outlive the dialog; the bitmap loader is used only
// during construction.
QtDialogWindow::QtDialogWindow(QWidget* owner, const DialogTemplate& dialog,
                               DialogProcedure& procedure, const BitmapLoader& loadBitmap)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      procedure_(procedure),
      controls_(
          this,
          [this](int id) { deliver({DialogMessage::Command, static_cast<std::uintptr_t>(id), 0, DialogNotification::Other}); },
          [this](int id) { deliver({DialogMessage::Notify, 0, id, DialogNotification::ReleasedCapture}); }) {
    setWindowTitle(toQString(dialog.caption));
    QFont font(toQString(dialog.fontName));
    font.setPointSize(dialog.fontPoints);
    setFont(font);
    const DialogBaseUnits base = dialogBaseUnits(font);
    const QRect client = toPixels(base, 0, 0, dialog.width, dialog.height);
    setFixedSize(client.size());
    setModal(true);

    for (const ControlDescription& description : dialog.controls) {
        QRect geometry =
            toPixels(base, description.x, description.y, description.width, description.height);
        ImagePtr image;
        if ((description.style & ControlStyle::Bitmap) && description.imageId != 0) {
            image = loadBitmap(description.imageId);
            // A bitmap static takes the size of its bitmap, frame included.
            if (image) {
                // Must equal BitmapStatic::frameWidth(), or the picture no longer fits inside its
                // frame exactly. A framed 32x32 bitmap makes a 38x38 control.
                const int edge = (description.style & ControlStyle::ModalFrame) ? 3 : 0;
                geometry.setSize(QSize(image->width() + 2 * edge, image->height() + 2 * edge));
            }
        }
        controls_.create(description, geometry, std::move(image));
    }
}

int QtDialogWindow::run() {
    deliver({DialogMessage::InitDialog, 0, 0, DialogNotification::Other});
    // The procedure may end the dialog while handling InitDialog. It isn't visible yet, so
    // deliver() has not called done(), and entering exec() would show a dialog that is already
    // over.
    if (ended_) return result_;
    exec();
    return result_;
}

void QtDialogWindow::deliver(const DialogEvent& event) {
    procedure_.dialogProc(*this, event);
    // Closing waits until the procedure has returned, so it can go on using the controls after
    // endDialog. Once done() has hidden the dialog, later events don't close it again.
    if (ended_ && isVisible()) done(result_);
}

// Doesn't call QDialog::reject(), so the dialog stays open unless the procedure answers the cancel
// command with endDialog.
void QtDialogWindow::reject() {
    deliver({DialogMessage::Command, static_cast<std::uintptr_t>(dialogCancel), 0, DialogNotification::Other});
}

void QtDialogWindow::setItemText(int id, std::string_view text) { controls_.setText(id, text); }

std::string QtDialogWindow::itemText(int id, int maxChars) { return controls_.text(id, maxChars); }

void QtDialogWindow::setChecked(int id, bool checked) { controls_.setChecked(id, checked); }

bool QtDialogWindow::isChecked(int id) { return controls_.isChecked(id); }

// Null for a control of another kind, which the callers take as nothing to do. Trackbar has no
// Q_OBJECT macro, so qobject_cast can't be used here.
QSlider* QtDialogWindow::trackbar(int id) { return dynamic_cast<Trackbar*>(controls_.widget(id)); }

void QtDialogWindow::updatePageStep(QSlider* slider) {
    // A trackbar pages by a fifth of its range.
    slider->setPageStep(std::max(1, (slider->maximum() - slider->minimum()) / 5));
}

void QtDialogWindow::setTrackbarRangeMin(int id, int minimum, bool) {
    if (QSlider* slider = trackbar(id)) {
        slider->setMinimum(minimum);
        updatePageStep(slider);
    }
}

void QtDialogWindow::setTrackbarRangeMax(int id, int maximum, bool) {
    if (QSlider* slider = trackbar(id)) {
        slider->setMaximum(maximum);
        updatePageStep(slider);
    }
}

void QtDialogWindow::setTrackbarLineSize(int id, int lineSize) {
    if (QSlider* slider = trackbar(id)) slider->setSingleStep(lineSize);
}

void QtDialogWindow::setTrackbarPosition(int id, int position, bool) {
    // The slider limits the value to its current range, so set the range before the position.
    if (QSlider* slider = trackbar(id)) slider->setValue(position);
}

int QtDialogWindow::trackbarPosition(int id) {
    QSlider* slider = trackbar(id);
    return slider ? slider->value() : 0;
}

ImagePtr QtDialogWindow::setItemImage(int id, ImagePtr image) {
    return controls_.setImage(id, std::move(image));
}

const Image* QtDialogWindow::itemImage(int id) { return controls_.image(id); }

// Only records the result; deliver() or run() acts on it.
void QtDialogWindow::endDialog(int result) {
    ended_ = true;
    result_ = result;
}

}  // namespace slideshow
