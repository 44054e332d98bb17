#pragma once
// The Windows window styles of a control description: the class, style and extended style a
// control is created with, in the dialog resource and in the main window alike. Free of
// <windows.h>, so that the host program that writes the dialog resource can use it; the
// numbers are the Win32 values, which the Windows build checks against its headers.

#include <cstdint>

#include "platform/controls.h"

namespace slideshow::win32 {

namespace style {
inline constexpr std::uint32_t child = 0x40000000;       // WS_CHILD
inline constexpr std::uint32_t visible = 0x10000000;     // WS_VISIBLE
inline constexpr std::uint32_t disabled = 0x08000000;    // WS_DISABLED
inline constexpr std::uint32_t border = 0x00800000;      // WS_BORDER
inline constexpr std::uint32_t group = 0x00020000;       // WS_GROUP
inline constexpr std::uint32_t tabStop = 0x00010000;     // WS_TABSTOP
inline constexpr std::uint32_t popup = 0x80000000;       // WS_POPUP
inline constexpr std::uint32_t caption = 0x00C00000;     // WS_CAPTION
inline constexpr std::uint32_t sysMenu = 0x00080000;     // WS_SYSMENU
inline constexpr std::uint32_t dsModalFrame = 0x0080;    // DS_MODALFRAME
inline constexpr std::uint32_t dsSetFont = 0x0040;       // DS_SETFONT

inline constexpr std::uint32_t bsDefPushButton = 0x0001;  // BS_DEFPUSHBUTTON
inline constexpr std::uint32_t bsCheckBox = 0x0002;       // BS_CHECKBOX
inline constexpr std::uint32_t bsAutoCheckBox = 0x0003;   // BS_AUTOCHECKBOX
inline constexpr std::uint32_t bsRadioButton = 0x0004;    // BS_RADIOBUTTON
inline constexpr std::uint32_t bsGroupBox = 0x0007;       // BS_GROUPBOX
inline constexpr std::uint32_t bsAutoRadioButton = 0x0009;  // BS_AUTORADIOBUTTON
inline constexpr std::uint32_t bsBitmap = 0x0080;         // BS_BITMAP

inline constexpr std::uint32_t ssCenter = 0x0001;  // SS_CENTER
inline constexpr std::uint32_t ssRight = 0x0002;   // SS_RIGHT
inline constexpr std::uint32_t ssBitmap = 0x000E;  // SS_BITMAP
inline constexpr std::uint32_t ssEndEllipsis = 0x4000;  // SS_ENDELLIPSIS

inline constexpr std::uint32_t esAutoHScroll = 0x0080;  // ES_AUTOHSCROLL

inline constexpr std::uint32_t tbsVert = 0x0002;     // TBS_VERT
inline constexpr std::uint32_t tbsBoth = 0x0008;     // TBS_BOTH
inline constexpr std::uint32_t tbsNoTicks = 0x0010;  // TBS_NOTICKS

inline constexpr std::uint32_t exDlgModalFrame = 0x0001;  // WS_EX_DLGMODALFRAME
}  // namespace style

// The style of the dialog itself.
inline constexpr std::uint32_t dialogStyle =
    style::popup | style::caption | style::sysMenu | style::dsModalFrame | style::dsSetFont;

struct WindowStyles {
    std::uint32_t style = 0;
    std::uint32_t extendedStyle = 0;
};

// The styles a control is made with: always a child window, plus what its flags and kind say.
constexpr WindowStyles controlStyles(const ControlDescription& description) {
    using namespace ControlStyle;
    const unsigned flags = description.style;
    WindowStyles result;
    std::uint32_t s = style::child;
    if (flags & Visible) s |= style::visible;
    if (flags & TabStop) s |= style::tabStop;
    if (flags & Group) s |= style::group;
    if (flags & Disabled) s |= style::disabled;
    if (flags & Border) s |= style::border;
    if (flags & ModalFrame) result.extendedStyle |= style::exDlgModalFrame;
    switch (description.kind) {
    case ControlKind::PushButton:
        if (flags & DefaultButton) s |= style::bsDefPushButton;
        if (flags & Bitmap) s |= style::bsBitmap;
        break;
    case ControlKind::CheckBox:
        s |= (flags & Auto) ? style::bsAutoCheckBox : style::bsCheckBox;
        break;
    case ControlKind::RadioButton:
        s |= (flags & Auto) ? style::bsAutoRadioButton : style::bsRadioButton;
        break;
    case ControlKind::GroupBox:
        s |= style::bsGroupBox;
        break;
    case ControlKind::Edit:
        if (flags & AutoHScroll) s |= style::esAutoHScroll;
        break;
    case ControlKind::Static:
        if (flags & Bitmap) {
            s |= style::ssBitmap;
        } else if (flags & AlignCenter) {
            s |= style::ssCenter;
        } else if (flags & AlignRight) {
            s |= style::ssRight;
        }
        if (!(flags & Bitmap) && (flags & EndEllipsis)) s |= style::ssEndEllipsis;
        break;
    case ControlKind::Trackbar:
        if (flags & Vertical) s |= style::tbsVert;
        if (flags & BothSides) s |= style::tbsBoth;
        if (flags & NoTicks) s |= style::tbsNoTicks;
        break;
    }
    result.style = s;
    return result;
}

}  // namespace slideshow::win32
