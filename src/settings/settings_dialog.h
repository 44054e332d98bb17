#pragma once
// The "SlideShow Control" dialog's procedure: shows the show's values when it opens, takes
// them back on OK, and keeps the colour swatch in step with the three trackbars.

#include <string>

#include "platform/platform.h"
#include "show/show.h"

namespace slideshow {

class SettingsDialog final : public DialogProcedure {
public:
    SettingsDialog(Show& show, Platform& platform) : show(show), platform(platform) {}

    int dialogProc(DialogWindow& dialog, const DialogEvent& event) override {
        return settingsDialogProc(dialog, event);
    }
    // Returns 0 for every message.
    int settingsDialogProc(DialogWindow& dialog, const DialogEvent& event);
    // Repaints the swatch in the colour of the three trackbars, at the size of the image
    // it shows.
    void updateColorSwatch(DialogWindow& dialog);

private:
    void initDialog(DialogWindow& dialog);
    void takeSettings(DialogWindow& dialog);

    Show& show;
    Platform& platform;
    std::string shownDelay;  // the delay box's text at opening
};

}  // namespace slideshow
