#pragma once
// A cross-fade of the slide area on Win32: a child window on top of the main window's other
// children, over the slide area, that paints every frame itself. A frame is composed on a
// 32-bit DIB section: the area as it looks after the change (the class background and the
// picture control's bitmap at its place, composed once, at the first frame) mixed with the
// area as it looked when the fade began, at a falling weight. The mix is computed on the
// sections' pixels directly: GDI's AlphaBlend costs several times as much on a large area.

#include <windows.h>

#include <cstdint>
#include <memory>

namespace slideshow::win32 {

class CrossFade {
public:
    // Called when the fade has run its course, from the overlay's own timer message.
    using FinishedCallback = void (*)(void* context);

    // Composes the area as it is now (a fade still running included) and puts the overlay
    // over it. Null when the area is empty or a GDI object can't be made.
    static std::unique_ptr<CrossFade> begin(HINSTANCE instance, HWND mainWindow,
                                            HWND pictureControl, const RECT& area,
                                            int durationMs, const CrossFade* running,
                                            FinishedCallback finished, void* context);
    ~CrossFade();
    CrossFade(const CrossFade&) = delete;
    CrossFade& operator=(const CrossFade&) = delete;

    // The overlay's messages.
    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    CrossFade() = default;
    // Composes the slide area as the controls show it now into target.
    void composeLive(HDC target) const;
    // Composes the frame at the fade's present progress into frame_.
    void composeFrame();
    double progress() const;

    HWND mainWindow_ = nullptr;
    HWND picture_ = nullptr;
    HWND overlay_ = nullptr;
    RECT area_{};
    int width_ = 0;
    int height_ = 0;
    DWORD startMs_ = 0;
    int durationMs_ = 1;
    std::uint32_t* beforeBits_ = nullptr;  // the sections' pixels, width_ x height_, top-down
    std::uint32_t* afterBits_ = nullptr;
    std::uint32_t* frameBits_ = nullptr;
    HDC beforeDc_ = nullptr;
    HBITMAP beforeBitmap_ = nullptr;
    HGDIOBJ beforeOld_ = nullptr;
    HDC afterDc_ = nullptr;
    HBITMAP afterBitmap_ = nullptr;
    HGDIOBJ afterOld_ = nullptr;
    bool afterComposed_ = false;
    HDC frameDc_ = nullptr;
    HBITMAP frameBitmap_ = nullptr;
    HGDIOBJ frameOld_ = nullptr;
    FinishedCallback finished_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace slideshow::win32
