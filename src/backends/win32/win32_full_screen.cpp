/*
 * Switches a window between its framed place and a borderless cover of its monitor. enter saves
 * the style and outer rectangle, leave puts them back, and active_ guards the pair so that a
 * repeated call changes nothing.
 */
#include "backends/win32/win32_full_screen.h"

namespace slideshow::win32 {

MONITORINFO FullScreenWindow::monitorOf(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
    if (!monitor || !GetMonitorInfoW(monitor, &info)) {
        // Without monitor data the primary screen is used, with its corner at 0, 0.
        info.rcMonitor = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &info.rcWork, 0);
    }
    return info;
}

void FullScreenWindow::enter(HWND window) {
    if (active_ || !window) return;
    // Saved before anything changes; the check above keeps a second enter from overwriting them
    // with full-screen values.
    style_ = GetWindowLongPtrW(window, GWL_STYLE);
    GetWindowRect(window, &place_);
    const RECT monitor = monitorOf(window).rcMonitor;
    const LONG_PTR framed = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME;
    SetWindowLongPtrW(window, GWL_STYLE, (style_ & ~framed) | WS_POPUP);
    // SWP_FRAMECHANGED makes the system work out the frame again, which a changed style needs to
    // take effect.
    SetWindowPos(window, HWND_TOP, monitor.left, monitor.top, monitor.right - monitor.left,
                 monitor.bottom - monitor.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    active_ = true;
}

void FullScreenWindow::leave(HWND window) {
    if (!active_ || !window) return;
    active_ = false;
    SetWindowLongPtrW(window, GWL_STYLE, style_);
    SetWindowPos(window, nullptr, place_.left, place_.top, place_.right - place_.left,
                 place_.bottom - place_.top, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOOWNERZORDER);
}

}  // namespace slideshow::win32
