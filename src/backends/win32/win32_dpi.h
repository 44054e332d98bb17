#pragma once
// Per-monitor DPI. The manifest declares the program per-monitor aware, so the system hands it
// device pixels everywhere and scales nothing as a bitmap; the layout works in logical pixels
// (96 to the inch), which this scale turns into the monitor's device pixels and back.

#include <windows.h>

namespace slideshow::win32 {

// The dots per inch of the monitor the window is on (the screen's, for no window); 96 where
// the system can't say.
int windowDpi(HWND window);

// GetSystemMetricsForDpi where the system has it, else GetSystemMetrics.
int systemMetricForDpi(int index, int dpi);

class DpiScale {
public:
    static constexpr int logicalDpi = 96;

    explicit DpiScale(int dpi = logicalDpi) : dpi_(dpi > 0 ? dpi : logicalDpi) {}
    int dpi() const { return dpi_; }
    bool unscaled() const { return dpi_ == logicalDpi; }
    double factor() const { return static_cast<double>(dpi_) / logicalDpi; }
    int toDevice(int logical) const { return MulDiv(logical, dpi_, logicalDpi); }
    int toLogical(int device) const { return MulDiv(device, logicalDpi, dpi_); }

private:
    int dpi_;
};

// A copy of the bitmap made size x scale, smoothly (halftone); null when it can't be made.
HBITMAP scaledBitmap(HBITMAP bitmap, const DpiScale& scale);

}  // namespace slideshow::win32
