// The Windows styles the player's controls and its dialog resource are made with, against the
// style values Windows defines for the flags each control's table row names.

#include <gtest/gtest.h>

#include <cstdint>

#include "backends/win32/control_styles.h"
#include "settings/dialog_template.h"

namespace slideshow::win32 {
namespace {

struct DialogRow {
    int row;
    std::uint32_t style;
    std::uint32_t extendedStyle;
};

TEST(ControlStyles, DialogRowsGetTheirWindowsStyles) {
    // WS_CHILD | WS_VISIBLE is 0x50000000 in every row.
    constexpr DialogRow rows[] = {
        {0, 0x50010001, 0},  // OK: BS_DEFPUSHBUTTON, WS_TABSTOP
        {1, 0x5000000E, 1},  // key bitmap: SS_BITMAP, WS_EX_DLGMODALFRAME
        {2, 0x50020000, 0},  // label: SS_LEFT, WS_GROUP
        {8, 0x50020001, 0},  // "Previous ": SS_CENTER, WS_GROUP
        {9, 0x50010003, 0},  // check box: BS_AUTOCHECKBOX, WS_TABSTOP
        {10, 0x50810080, 0},  // edit: WS_BORDER, ES_AUTOHSCROLL, WS_TABSTOP
        {14, 0x50000007, 0},  // BS_GROUPBOX
        {25, 0x50000009, 0},  // radio button: BS_AUTORADIOBUTTON, no group, no tab stop
        {30, 0x58810080, 0},  // fixed edit: as the edit, WS_DISABLED
        {42, 0x5000000E, 0},  // swatch: SS_BITMAP without the frame
        {46, 0x5001001A, 0},  // trackbar: TBS_VERT, TBS_BOTH, TBS_NOTICKS, WS_TABSTOP
    };
    const DialogTemplate& dialog = settingsDialogTemplate();
    for (const DialogRow& expected : rows) {
        const WindowStyles styles = controlStyles(dialog.controls[expected.row]);
        EXPECT_EQ(styles.style, expected.style) << "row " << expected.row;
        EXPECT_EQ(styles.extendedStyle, expected.extendedStyle) << "row " << expected.row;
    }
    // WS_POPUP, WS_CAPTION, WS_SYSMENU, DS_MODALFRAME, DS_SETFONT
    EXPECT_EQ(dialogStyle, 0x80C800C0u);
}

TEST(ControlStyles, MainWindowControls) {
    using namespace ControlStyle;
    // A hidden bitmap button (previous, next) and the right-aligned caption text.
    const ControlDescription hiddenButton{3, ControlKind::PushButton, "BUTTON", "", 0, Bitmap};
    EXPECT_EQ(controlStyles(hiddenButton).style, 0x40000080u);  // WS_CHILD, BS_BITMAP
    const ControlDescription caption{6, ControlKind::Static, "STATIC", "", 0, Visible | AlignRight};
    EXPECT_EQ(controlStyles(caption).style, 0x50000002u);  // SS_RIGHT
}

}  // namespace
}  // namespace slideshow::win32
