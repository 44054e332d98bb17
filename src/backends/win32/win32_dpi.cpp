/*
 * Finds the DPI and system metrics that apply to a window and enlarges bitmaps to match. The
 * per-DPI functions are looked up in user32 at run time, so the program still starts on systems
 * that lack them; there windowDpi falls back to the screen's value and systemMetricForDpi to the
 * plain metric, which ignores dpi.
 */
#include "backends/win32/win32_dpi.h"

namespace slideshow::win32 {
namespace {

// A function of user32 that older systems lack, looked up once.
template <typename Function>
Function user32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    FARPROC found = user32 ? GetProcAddress(user32, name) : nullptr;
    // Through the generic function type: the cast between function types is intended.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);

}  // namespace

int windowDpi(HWND window) {
    // Static, so the lookup happens on the first call only; a null result is kept as well.
    static const auto getDpiForWindow = user32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (window && getDpiForWindow) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi > 0) return static_cast<int>(dpi);
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : DpiScale::logicalDpi;
}

int systemMetricForDpi(int index, int dpi) {
    static const auto forDpi =
        user32Function<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
    return forDpi ? forDpi(index, static_cast<UINT>(dpi)) : GetSystemMetrics(index);
}

HBITMAP scaledBitmap(HBITMAP bitmap, const DpiScale& scale) {
    BITMAP info{};
    if (!bitmap || GetObjectW(bitmap, sizeof info, &info) == 0) return nullptr;
    // At 144 dpi a 24 x 16 bitmap becomes 36 x 24.
    const int width = scale.toDevice(info.bmWidth);
    const int height = scale.toDevice(info.bmHeight);
    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen);
    HDC target = CreateCompatibleDC(screen);
    // Made from the screen DC: a new memory DC holds a monochrome bitmap, and one compatible with
    // it would lose the colours.
    HBITMAP scaled = CreateCompatibleBitmap(screen, width, height);
    if (source && target && scaled) {
        HGDIOBJ oldSource = SelectObject(source, bitmap);
        HGDIOBJ oldTarget = SelectObject(target, scaled);
        SetStretchBltMode(target, HALFTONE);
        // HALFTONE mode requires the brush origin to be set again after the mode is chosen.
        SetBrushOrgEx(target, 0, 0, nullptr);
        StretchBlt(target, 0, 0, width, height, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        // A bitmap can't be deleted while it is selected into a DC, so both are taken out again
        // first.
        SelectObject(source, oldSource);
        SelectObject(target, oldTarget);
    }
    if (target) DeleteDC(target);
    if (source) DeleteDC(source);
    ReleaseDC(nullptr, screen);
    return scaled;
}

}  // namespace slideshow::win32
