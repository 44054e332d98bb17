#pragma once
// Full screen for the main window: without its frame and title bar it covers the monitor it
// is on; leaving gives back the style and the place it had.

#include <windows.h>

namespace slideshow::win32 {

class FullScreenWindow {
public:
    bool active() const { return active_; }
    // The monitor the window is on, in device pixels (virtual-screen coordinates).
    static MONITORINFO monitorOf(HWND window);
    void enter(HWND window);
    void leave(HWND window);

private:
    bool active_ = false;
    LONG_PTR style_ = 0;
    RECT place_{};
};

}  // namespace slideshow::win32
