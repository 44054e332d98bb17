/*
 * Fades the slide area from its old look to its new one in a child window laid over it. begin
 * captures the old look and starts a timer; each tick mixes the old and new pictures into the
 * frame surface and paints it, until the time is up and the finished callback is called. The new
 * look is read from the controls at the first tick, so the caller has to change them after begin
 * and before it handles messages again. The three surfaces share one size and layout, which lets
 * the mix walk them with a single index.
 */
#include "backends/win32/win32_cross_fade.h"

#include <algorithm>

namespace slideshow::win32 {

namespace {

constexpr wchar_t overlayClass[] = L"SlideShowCrossFade";
constexpr UINT_PTR frameTimer = 1;

LRESULT CALLBACK overlayProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The pointer is null while the window is being created and again while it is destroyed; those
    // messages get the default handling.
    auto* fade = reinterpret_cast<CrossFade*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (fade) return fade->handle(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

void registerOverlayClass(HINSTANCE instance) {
    WNDCLASSEXW record{};
    record.cbSize = sizeof record;
    record.lpfnWndProc = &overlayProcedure;
    record.hInstance = instance;
    record.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    record.lpszClassName = overlayClass;
    RegisterClassExW(&record);  // fails harmlessly when already registered
}

// A memory DC holding a top-down 32-bit DIB section of width x height; pixels are its bits.
bool makeSurface(HDC screen, int width, int height, HDC& dc, HBITMAP& bitmap, HGDIOBJ& old,
                 std::uint32_t*& pixels) {
    dc = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // On failure, whatever was made is already in the caller's variables, where the destructor
    // finds and frees it.
    if (!dc || !bitmap) return false;
    pixels = static_cast<std::uint32_t*>(bits);
    old = SelectObject(dc, bitmap);
    return true;
}

void freeSurface(HDC dc, HBITMAP bitmap, HGDIOBJ old) {
    // A bitmap can't be deleted while it is selected into a DC, so the old one goes back first.
    if (dc && old) SelectObject(dc, old);
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
}

// The frame interval: one refresh of the display.
UINT frameMs(HDC screen) {
    const int refresh = GetDeviceCaps(screen, VREFRESH);
    // A rate of 0 or 1 stands for the display's default and is taken as 60 Hz, giving 1000 / 60 =
    // 16 ms. The limits keep the interval between 4 and 41 ms.
    return static_cast<UINT>(1000 / std::clamp(refresh > 1 ? refresh : 60, 24, 240));
}

}  // namespace

std::unique_ptr<CrossFade> CrossFade::begin(HINSTANCE instance, HWND mainWindow,
                                            HWND pictureControl, const RECT& area,
                                            int durationMs, const CrossFade* running,
                                            FinishedCallback finished, void* context) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0 || !mainWindow) return nullptr;
    // From here on, an early return destroys the object, which frees the surfaces made so far.
    std::unique_ptr<CrossFade> fade(new CrossFade);
    fade->mainWindow_ = mainWindow;
    fade->picture_ = pictureControl;
    fade->area_ = area;
    fade->width_ = width;
    fade->height_ = height;
    // progress divides by the duration, so it is at least 1.
    fade->durationMs_ = std::max(1, durationMs);
    fade->finished_ = finished;
    fade->context_ = context;
    HDC screen = GetDC(mainWindow);
    const bool made =
        makeSurface(screen, width, height, fade->beforeDc_, fade->beforeBitmap_,
                    fade->beforeOld_, fade->beforeBits_) &&
        makeSurface(screen, width, height, fade->afterDc_, fade->afterBitmap_,
                    fade->afterOld_, fade->afterBits_) &&
        makeSurface(screen, width, height, fade->frameDc_, fade->frameBitmap_, fade->frameOld_,
                    fade->frameBits_);
    const UINT interval = frameMs(screen);
    ReleaseDC(mainWindow, screen);
    if (!made) return nullptr;
    // What is on screen now: the running fade's last frame, else the controls as they are.
    if (running && running->width_ == width && running->height_ == height) {
        BitBlt(fade->beforeDc_, 0, 0, width, height, running->frameDc_, 0, 0, SRCCOPY);
    } else {
        fade->composeLive(fade->beforeDc_);
    }
    // The frame starts as the old look, so a paint that comes before the first tick shows no
    // change.
    BitBlt(fade->frameDc_, 0, 0, width, height, fade->beforeDc_, 0, 0, SRCCOPY);

    registerOverlayClass(instance);
    fade->overlay_ = CreateWindowExW(0, overlayClass, L"", WS_CHILD, area.left, area.top, width,
                                     height, mainWindow, nullptr, instance, nullptr);
    if (!fade->overlay_) return nullptr;
    // The window keeps the object's address, which stays the same when the unique_ptr is moved to
    // the caller.
    SetWindowLongPtrW(fade->overlay_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(fade.get()));
    // The picture control must not paint over the overlay when it is moved or given a bitmap.
    if (pictureControl) {
        const LONG_PTR style = GetWindowLongPtrW(pictureControl, GWL_STYLE);
        SetWindowLongPtrW(pictureControl, GWL_STYLE, style | WS_CLIPSIBLINGS);
    }
    SetWindowPos(fade->overlay_, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // The clock starts after the surfaces are composed, so that work takes nothing from the fade's
    // duration.
    fade->startMs_ = GetTickCount();
    SetTimer(fade->overlay_, frameTimer, interval, nullptr);
    return fade;
}

CrossFade::~CrossFade() {
    if (overlay_) {
        KillTimer(overlay_, frameTimer);
        // Clearing the pointer first keeps the messages sent by DestroyWindow away from an object
        // that is being destroyed.
        SetWindowLongPtrW(overlay_, GWLP_USERDATA, 0);
        DestroyWindow(overlay_);
    }
    freeSurface(frameDc_, frameBitmap_, frameOld_);
    freeSurface(afterDc_, afterBitmap_, afterOld_);
    freeSurface(beforeDc_, beforeBitmap_, beforeOld_);
}

double CrossFade::progress() const {
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32
    // ms.
    const DWORD elapsed = GetTickCount() - startMs_;
    return std::clamp(static_cast<double>(elapsed) / durationMs_, 0.0, 1.0);
}

void CrossFade::composeLive(HDC target) const {
    RECT whole{0, 0, width_, height_};
    auto brush = reinterpret_cast<HBRUSH>(GetClassLongPtrW(mainWindow_, GCLP_HBRBACKGROUND));
    FillRect(target, &whole, brush ? brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // With no visible picture, the area is just the background.
    if (!picture_ || !IsWindowVisible(picture_)) return;
    // The bitmap still belongs to the control, so it is borrowed here and not deleted.
    auto bitmap = reinterpret_cast<HBITMAP>(SendMessageW(picture_, STM_GETIMAGE, IMAGE_BITMAP, 0));
    if (!bitmap) return;
    RECT place{};
    GetWindowRect(picture_, &place);
    // Converts both corners from screen to client coordinates; subtracting the area's origin below
    // then gives the place on the surface.
    MapWindowPoints(nullptr, mainWindow_, reinterpret_cast<POINT*>(&place), 2);
    HDC source = CreateCompatibleDC(target);
    if (!source) return;
    HGDIOBJ old = SelectObject(source, bitmap);
    // The control shows the bitmap from its top-left corner, cut to the control's size.
    BitBlt(target, place.left - area_.left, place.top - area_.top, place.right - place.left,
           place.bottom - place.top, source, 0, 0, SRCCOPY);
    // A bitmap can be in just one DC at a time, so it is released for the control's own painting.
    SelectObject(source, old);
    DeleteDC(source);
}

void CrossFade::composeFrame() {
    // The new slide is in place by the first frame and stays for the fade.
    if (!afterComposed_) {
        composeLive(afterDc_);
        afterComposed_ = true;
    }
    GdiFlush();  // the sections' pixels are read directly below
    // Weights out of 256: red and blue are mixed together in one word, green in another.
    const auto before = static_cast<std::uint32_t>((1.0 - progress()) * 256.0 + 0.5);
    const std::uint32_t after = 256 - before;
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    const std::uint32_t* a = afterBits_;
    const std::uint32_t* b = beforeBits_;
    std::uint32_t* out = frameBits_;
    // The largest channel sum is 255 * 256, which fits in 16 bits, so blue can't carry into red
    // within the shared word. The shift binds tighter than the last mask, which drops the fraction
    // bits. With weights 64 and 192, a channel going from 100 to 200 gives (200 * 64 + 100 * 192)
    // >> 8 = 125. The top byte comes out 0.
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t redBlue =
            ((a[i] & 0xFF00FFu) * after + (b[i] & 0xFF00FFu) * before) >> 8 & 0xFF00FFu;
        const std::uint32_t green =
            ((a[i] & 0x00FF00u) * after + (b[i] & 0x00FF00u) * before) >> 8 & 0x00FF00u;
        out[i] = redBlue | green;
    }
}

LRESULT CrossFade::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        BitBlt(dc, 0, 0, width_, height_, frameDc_, 0, 0, SRCCOPY);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_TIMER:
        if (wParam != frameTimer) break;
        // The end is checked before composing, so no further frame is drawn once the time is up;
        // late ticks skip frames and don't lengthen the fade.
        if (progress() >= 1.0) {
            // The callback destroys this object and its window; nothing here is used after.
            finished_(context_);
            return 0;
        }
        composeFrame();
        InvalidateRect(window, nullptr, FALSE);
        // Paints at once, as a waiting WM_PAINT would come after the other messages in the queue.
        UpdateWindow(window);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace slideshow::win32
