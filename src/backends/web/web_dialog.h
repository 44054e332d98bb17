#pragma once
// A modal dialog of the web backend: a <dialog> made from the template, its items addressed
// by control id. WebPlatform runs it and hands it the page's dialog events.

#include <functional>
#include <map>
#include <vector>

#include "platform/dialog.h"

struct WebEvent;

namespace slideshow {

class WebDialogWindow final : public DialogWindow {
public:
    using BitmapLoader = std::function<ImagePtr(int id)>;

    WebDialogWindow(const DialogTemplate& dialog, DialogProcedure& procedure,
                    BitmapLoader loadBitmap);
    WebDialogWindow(const WebDialogWindow&) = delete;
    WebDialogWindow& operator=(const WebDialogWindow&) = delete;

    // Makes the page's dialog, delivers InitDialog and shows it.
    void open();
    void close();
    void handle(const WebEvent& event);
    bool ended() const { return ended_; }
    int result() const { return result_; }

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

private:
    struct Trackbar {
        int minimum = 0;
        int maximum = 100;
    };

    const ControlDescription* find(int id) const;
    void updateTrackbar(int id, int position);

    const DialogTemplate& template_;
    DialogProcedure& procedure_;
    BitmapLoader loadBitmap_;
    std::map<int, ImagePtr> images_;
    std::vector<ImagePtr> fixedImages_;  // of the statics that have no id
    std::map<int, Trackbar> trackbars_;
    bool ended_ = false;
    int result_ = 0;
};

}  // namespace slideshow
