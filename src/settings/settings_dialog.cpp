/*
 * Carries the show's values into the dialog's controls and back again. Opening fills the controls
 * and remembers the delay text; releasing a colour trackbar repaints only the swatch, so the show
 * stays as it was until OK. OK sends synchronisation, sound and delay through their own setters,
 * gathers the rest in one DisplaySettings for applySettings, and then closes the dialog. Cancel
 * closes it without reading a control.
 */
#include "settings/settings_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "settings/dialog_template.h"
#include "settings/scan_integer.h"

namespace slideshow {

namespace {

// The longest text read back from an edit.
constexpr int maxEditText = 259;
// The limits are in whole seconds and the show counts ticks, so an edited delay reaches it as 10
// to 2000 ticks.
constexpr int minDelaySeconds = 1;
constexpr int maxDelaySeconds = 200;
constexpr int ticksPerSecond = 10;
// The trackbars run from 0 at the top to 255 at the bottom; the top is full intensity.
constexpr int colorMax = 255;

// Text after the number is ignored: "640 px" gives 640, while "px" or an empty edit gives none.
std::optional<int> readNumber(DialogWindow& dialog, int id) {
    return scanInteger(dialog.itemText(id, maxEditText));
}

// Custom leaves the switch by break and shares the last return, so a mode outside the named ones
// also selects the custom radio.
int sizeRadio(WindowSizeMode mode) {
    switch (mode) {
    case WindowSizeMode::fullScreen:
        return fullScreenRadio;
    case WindowSizeMode::packageDefault:
        return defaultSizeRadio;
    case WindowSizeMode::custom:
        break;
    }
    return customSizeRadio;
}

int placementRadio(PlacementMode mode) {
    return mode == PlacementMode::fullWindow ? fullWindowRadio : centerRadio;
}

// The range is set before the position, which can be as high as 255. The position is the component
// turned round: 255 sits at 0, 200 at 55 and 0 at 255.
void setupTrackbar(DialogWindow& dialog, int id, int component) {
    dialog.setTrackbarRangeMin(id, 0, false);
    dialog.setTrackbarRangeMax(id, colorMax, false);
    if (id == redTrackbar) dialog.setTrackbarLineSize(id, 100);
    dialog.setTrackbarPosition(id, colorMax - component, true);
}

}  // namespace

int SettingsDialog::settingsDialogProc(DialogWindow& dialog, const DialogEvent& event) {
    switch (event.message) {
    case DialogMessage::InitDialog:
        initDialog(dialog);
        break;
    case DialogMessage::Command:
        // The settings are taken while the dialog is still open. OK and Cancel both end it with 0,
        // so the result does not tell which one was pressed.
        if (event.wParam == dialogOk) {
            takeSettings(dialog);
            dialog.endDialog(0);
        } else if (event.wParam == dialogCancel) {
            dialog.endDialog(0);
        }
        break;
    case DialogMessage::Notify:
        // The swatch follows when a trackbar is let go, not while it is being dragged.
        if (event.notification == DialogNotification::ReleasedCapture &&
            (event.controlId == redTrackbar || event.controlId == greenTrackbar ||
             event.controlId == blueTrackbar)) {
            updateColorSwatch(dialog);
        }
        break;
    case DialogMessage::Other:
        break;
    }
    return 0;
}

void SettingsDialog::initDialog(DialogWindow& dialog) {
    // The division drops the fraction: 25 ticks show as "2" and 5 ticks as "0". The exact text is
    // kept so that takeSettings can tell an edited box from an untouched one.
    shownDelay = std::to_string(show.delayTicks() / ticksPerSecond);
    dialog.setItemText(delayEdit, shownDelay);
    dialog.setItemText(fullScreenWidthEdit, std::to_string(show.fullScreenSize().width));
    dialog.setItemText(fullScreenHeightEdit, std::to_string(show.fullScreenSize().height));
    dialog.setItemText(defaultWidthEdit, std::to_string(show.defaultSize().width));
    dialog.setItemText(defaultHeightEdit, std::to_string(show.defaultSize().height));
    dialog.setItemText(customWidthEdit, std::to_string(show.customSize().width));
    dialog.setItemText(customHeightEdit, std::to_string(show.customSize().height));

    dialog.setChecked(synchronizeCheck, show.synchronize());
    dialog.setChecked(soundCheck, show.soundEnabled());
    dialog.setChecked(fullWindowRadio, show.stretchToWindow());
    dialog.setChecked(proportionsCheck, show.keepProportions());
    dialog.setChecked(sizeRadio(show.windowSizeMode()), true);
    dialog.setChecked(placementRadio(show.placementMode()), true);

    const DisplaySettings shown = show.displaySettings();
    setupTrackbar(dialog, redTrackbar, shown.red);
    setupTrackbar(dialog, greenTrackbar, shown.green);
    setupTrackbar(dialog, blueTrackbar, shown.blue);
    // Comes last because the swatch's colour is read back from the trackbars, not from the show.
    updateColorSwatch(dialog);
}

void SettingsDialog::takeSettings(DialogWindow& dialog) {
    DisplaySettings settings;
    show.setSynchronize(dialog.isChecked(synchronizeCheck));
    settings.keepProportions = dialog.isChecked(proportionsCheck);
    settings.placementMode =
        dialog.isChecked(fullWindowRadio) ? PlacementMode::fullWindow : PlacementMode::center;
    // Full screen stands unless one of the other two size radios is checked.
    settings.windowSizeMode = WindowSizeMode::fullScreen;
    if (dialog.isChecked(defaultSizeRadio)) {
        settings.windowSizeMode = WindowSizeMode::packageDefault;
    }
    if (dialog.isChecked(customSizeRadio)) settings.windowSizeMode = WindowSizeMode::custom;

    show.switchSound(dialog.isChecked(soundCheck));

    // The box shows whole seconds: a delay such as 0.5 s only changes when the box was edited.
    const std::string delayText = dialog.itemText(delayEdit, maxEditText);
    // With 5 ticks shown as "0", an untouched box leaves the 5 ticks alone. Clamping comes before
    // the multiplication, so a huge number cannot overflow: 300 becomes 200 seconds, then 2000
    // ticks.
    if (const auto seconds = scanInteger(delayText); seconds && delayText != shownDelay) {
        show.setDelayTicks(std::clamp(*seconds, minDelaySeconds, maxDelaySeconds) * ticksPerSecond);
    }
    // An edit without a number leaves the field at its default of 0.
    if (const auto height = readNumber(dialog, customHeightEdit)) settings.customHeight = *height;
    if (const auto width = readNumber(dialog, customWidthEdit)) settings.customWidth = *width;

    settings.red = colorMax - dialog.trackbarPosition(redTrackbar);
    settings.green = colorMax - dialog.trackbarPosition(greenTrackbar);
    settings.blue = colorMax - dialog.trackbarPosition(blueTrackbar);
    show.applySettings(settings);
}

void SettingsDialog::updateColorSwatch(DialogWindow& dialog) {
    const int red = colorMax - dialog.trackbarPosition(redTrackbar);
    const int green = colorMax - dialog.trackbarPosition(greenTrackbar);
    const int blue = colorMax - dialog.trackbarPosition(blueTrackbar);
    // The current image serves only as the source of the size. Each new swatch is made equally
    // large, so the size carries over from one repaint to the next.
    const Image* current = dialog.itemImage(colorSwatch);
    if (current == nullptr) return;  // no size to paint at
    const int width = current->width();
    const int height = current->height();
    if (width <= 0 || height <= 0) return;

    // The swatch is an 8-bit image with a colour table of one entry, so its colour lies in the
    // table alone. At 60 x 20 the pixels take 1200 bytes; a width of 61 would need 64 bytes a row.
    BitmapHeader header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = bitmapCompressionRgb;
    header.biClrUsed = 1;
    // Colour table entries are stored blue first, then green, red and a reserved byte.
    const BitmapColor color{static_cast<std::uint8_t>(blue), static_cast<std::uint8_t>(green),
                            static_cast<std::uint8_t>(red), 0};
    // Every pixel takes colour 0; rows are padded to 4 bytes.
    const std::vector<std::uint8_t> bits(
        static_cast<std::size_t>(height) * static_cast<std::size_t>((width + 3) / 4 * 4), 0);
    ImagePtr swatch = platform.createBitmap(header, {&color, 1}, bits.data());
    dialog.setItemImage(colorSwatch, std::move(swatch));
}

}  // namespace slideshow
