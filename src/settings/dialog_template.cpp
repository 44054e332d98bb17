/*
 * Describes the settings dialog as constant data: a table of controls, each with its id, kind,
 * window class, text, bitmap, style and rectangle, and a template that adds the title, size and
 * font. Nothing is computed at run time, and callers share one constant object. The order of the
 * table matters twice, for the Tab key and for which radio buttons belong together. Controls
 * without an id of their own carry noControlId.
 */
#include "settings/dialog_template.h"

#include <array>

namespace slideshow {

namespace {

using namespace ControlStyle;
using K = ControlKind;

// Group makes each label start a new control group, which also ends the group before it. The radio
// buttons depend on this, so a label is more than decoration in the table's order.
constexpr unsigned label = Visible | Group;  // a static text label
// For the four key pictures, whose text is empty and whose bitmap number (107 to 110) stands after
// it.
constexpr unsigned keyBitmap = Visible | Bitmap | ModalFrame;
// Auto lets the box toggle its own mark when clicked.
constexpr unsigned checkBox = Visible | Auto | TabStop;
// An automatic radio button clears the others in its group, and none of them carries Group itself:
// the label listed before them opens the group. "Window size" opens the one holding full screen,
// default and custom; "Slide place" opens the one holding center and full window. Moving a radio
// button past a label changes which buttons exclude each other.
constexpr unsigned radio = Visible | Auto;
// AutoHScroll lets the text grow longer than the narrow field shows.
constexpr unsigned edit = Visible | Border | AutoHScroll | TabStop;
// Used for the default and full screen sizes, which are displayed but cannot be typed over; the
// custom size fields use edit. TabStop is still set, but the keyboard skips a disabled control.
constexpr unsigned fixedEdit = edit | Disabled;
// The three colour sliders share this style. On screen they stand red, green, blue (x 165, 184,
// 203), but the table lists red, blue, green, so Tab visits them in that order.
constexpr unsigned trackbar = Visible | Vertical | BothSides | NoTicks | TabStop;

// Push buttons, check boxes, radio buttons and group boxes all share this Windows class; the kind
// and style tell them apart.
constexpr std::string_view button = "BUTTON";
constexpr std::string_view text = "STATIC";
constexpr std::string_view editClass = "EDIT";
constexpr std::string_view trackbarClass = "msctls_trackbar32";

// Tab order. Texts are the dialog's own, trailing blanks included.
constexpr std::array<ControlDescription, 50> controls{{
    {1, K::PushButton, button, "OK", 0, Visible | DefaultButton | TabStop, 169, 198, 51, 14},
    {noControlId, K::Static, text, "", 108, keyBitmap, 53, 15, 17, 16},
    {noControlId, K::Static, text, "Stop ", 0, label, 53, 32, 17, 8},
    {noControlId, K::Static, text, "", 107, keyBitmap, 19, 14, 17, 16},
    {noControlId, K::Static, text, "Start ", 0, label, 19, 33, 16, 8},
    {noControlId, K::Static, text, "", 110, keyBitmap, 171, 15, 17, 16},
    {noControlId, K::Static, text, "Next ", 0, label, 174, 32, 16, 8},
    {noControlId, K::Static, text, "", 109, keyBitmap, 134, 15, 17, 16},
    {noControlId, K::Static, text, "Previous ", 0, label | AlignCenter, 129, 32, 27, 9},
    {soundCheck, K::CheckBox, button, "Enable sound", 0, checkBox, 82, 54, 58, 10},
    {delayEdit, K::Edit, editClass, "", 0, edit, 28, 56, 31, 13},
    {noControlId, K::Static, text, "Delay", 0, label, 6, 59, 19, 8},
    {customWidthEdit, K::Edit, editClass, "", 0, edit, 51, 135, 28, 13},
    // "Proptions" is the program's own label, misspelling kept on purpose.
    {proportionsCheck, K::CheckBox, button, "Proptions", 0, checkBox, 56, 182, 45, 10},
    {noControlId, K::GroupBox, button, "", 0, Visible, 0, 74, 156, 80},
    {noControlId, K::Static, text, "slideshow player", 0, label, 3, 200, 63, 8},
    {noControlId, K::Static, text, "sek", 0, label, 62, 59, 12, 8},
    {noControlId, K::GroupBox, button, "", 0, Visible, 0, 46, 156, 30},
    {noControlId, K::Static, text, "  x", 0, label, 83, 137, 8, 8},
    {noControlId, K::GroupBox, button, "", 0, Visible, 160, 49, 65, 145},
    {noControlId, K::Static, text, "slide", 0, label, 154, 6, 16, 8},
    {noControlId, K::Static, text, "play", 0, label, 38, 6, 14, 8},
    {noControlId, K::GroupBox, button, "", 0, Visible, 0, 0, 224, 44},
    {noControlId, K::Static, text, "Background", 0, label, 174, 54, 39, 8},
    {noControlId, K::Static, text, "Window size", 0, label, 60, 80, 46, 8},
    {fullScreenRadio, K::RadioButton, button, "full screen", 0, radio, 5, 94, 46, 10},
    {defaultSizeRadio, K::RadioButton, button, "default", 0, radio, 5, 115, 36, 10},
    {customSizeRadio, K::RadioButton, button, "custom", 0, radio, 5, 136, 38, 10},
    {customHeightEdit, K::Edit, editClass, "", 0, edit, 96, 135, 28, 13},
    {noControlId, K::Static, text, "Pixels", 0, label, 129, 137, 19, 8},
    {defaultWidthEdit, K::Edit, editClass, "", 0, fixedEdit, 51, 112, 28, 13},
    {noControlId, K::Static, text, "  x", 0, label, 83, 114, 8, 8},
    {defaultHeightEdit, K::Edit, editClass, "", 0, fixedEdit, 96, 112, 28, 13},
    {noControlId, K::Static, text, "Pixels", 0, label, 129, 114, 19, 8},
    {fullScreenWidthEdit, K::Edit, editClass, "", 0, fixedEdit, 51, 92, 28, 13},
    {noControlId, K::Static, text, "  x", 0, label, 83, 94, 8, 8},
    {fullScreenHeightEdit, K::Edit, editClass, "", 0, fixedEdit, 96, 92, 28, 13},
    {noControlId, K::Static, text, "Pixels", 0, label, 129, 94, 19, 8},
    {noControlId, K::GroupBox, button, "", 0, Visible, 0, 157, 156, 38},
    {noControlId, K::Static, text, "Slide place", 0, label, 65, 164, 35, 8},
    {centerRadio, K::RadioButton, button, "center", 0, radio, 6, 169, 35, 10},
    {fullWindowRadio, K::RadioButton, button, "full window", 0, radio, 6, 182, 48, 10},
    {colorSwatch, K::Static, text, "", swatchBitmapId, Visible | Bitmap, 172, 67, 40, 12},
    {noControlId, K::Static, text, "R", 0, label, 170, 183, 8, 8},
    {noControlId, K::Static, text, "G", 0, label, 188, 183, 8, 8},
    {noControlId, K::Static, text, "B", 0, label, 206, 183, 8, 8},
    {redTrackbar, K::Trackbar, trackbarClass, "Slider1", 0, trackbar, 165, 80, 15, 101},
    {blueTrackbar, K::Trackbar, trackbarClass, "Slider1", 0, trackbar, 203, 80, 15, 101},
    {greenTrackbar, K::Trackbar, trackbarClass, "Slider1", 0, trackbar, 184, 80, 15, 101},
    {synchronizeCheck, K::CheckBox, button, "Synchronize", 0, checkBox, 82, 65, 55, 10},
}};

// Sizes and positions are dialog units, which scale with the font named here, so changing the font
// resizes the whole dialog. The controls just fit: OK ends at 198 + 14 = 212 of 214 in height, and
// the Background frame at 160 + 65 = 225 of 229 in width.
constexpr DialogTemplate dialog{
    settingsDialogId, "SlideShow Control", 229, 214, "MS Sans Serif", 8, controls,
};

}  // namespace

// The reference stays valid for the whole run, as the template is a constant with static storage.
const DialogTemplate& settingsDialogTemplate() { return dialog; }

}  // namespace slideshow
