#pragma once
// The description of one child control: of the main window (positions in pixels) or of a
// dialog (positions in dialog units). A backend makes the control from it; the logic then
// addresses the control by its id.

#include <string_view>

namespace slideshow {

// What a control is. The class name in ControlDescription is the window class the Windows build
// creates; the kind is what every backend goes by.
enum class ControlKind {
    PushButton,   // "BUTTON": a click delivers a command with the control's id
    CheckBox,     // "BUTTON", ticks and unticks itself when clicked
    RadioButton,  // "BUTTON", checks itself and unchecks the others of its group
    GroupBox,     // "BUTTON", a frame with no behaviour
    Edit,         // "EDIT": one line of text
    Static,       // "STATIC" or "static": a text or, with ControlStyle::Bitmap, an image
    Trackbar,     // "msctls_trackbar32": a slider with a range and a position
};

// Style flags, our own names for the window styles a control is made with. Not every flag
// applies to every kind; a backend ignores the ones that mean nothing for it.
namespace ControlStyle {
inline constexpr unsigned Visible = 1u << 0;        // WS_VISIBLE: shown at creation
inline constexpr unsigned TabStop = 1u << 1;        // WS_TABSTOP
inline constexpr unsigned Group = 1u << 2;          // WS_GROUP: starts a group (radio groups)
inline constexpr unsigned Disabled = 1u << 3;       // WS_DISABLED
inline constexpr unsigned Border = 1u << 4;         // WS_BORDER
inline constexpr unsigned AutoHScroll = 1u << 5;    // ES_AUTOHSCROLL (edits)
inline constexpr unsigned DefaultButton = 1u << 6;  // BS_DEFPUSHBUTTON: Enter presses it
inline constexpr unsigned Bitmap = 1u << 7;         // SS_BITMAP / BS_BITMAP: shows an image
inline constexpr unsigned ModalFrame = 1u << 8;     // extended WS_EX_DLGMODALFRAME: sunken frame
inline constexpr unsigned AlignCenter = 1u << 9;    // SS_CENTER (statics; left is the default)
inline constexpr unsigned AlignRight = 1u << 10;    // SS_RIGHT
inline constexpr unsigned Vertical = 1u << 11;      // TBS_VERT (trackbars)
inline constexpr unsigned BothSides = 1u << 12;     // TBS_BOTH
inline constexpr unsigned NoTicks = 1u << 13;       // TBS_NOTICKS
inline constexpr unsigned Auto = 1u << 14;          // BS_AUTOCHECKBOX / BS_AUTORADIOBUTTON
// SS_ENDELLIPSIS (text statics): one line, line breaks shown as spaces; a text too wide for
// the control is cut at its end, which shows "…". Where the toolkit can, the full text is the
// control's tooltip.
inline constexpr unsigned EndEllipsis = 1u << 15;
}  // namespace ControlStyle

// The id of a control that is never addressed (IDC_STATIC).
inline constexpr int noControlId = -1;

struct ControlDescription {
    int id = noControlId;
    ControlKind kind = ControlKind::Static;
    std::string_view className;  // exactly as the Windows build registers it
    std::string_view text;       // window text; empty for none
    int imageId = 0;             // bitmap resource a Bitmap static shows at creation; 0 none
    unsigned style = 0;          // ControlStyle flags; every control is a child window
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

}  // namespace slideshow
