#pragma once
// Where a window of the slide area fits: the screen, or, when the window would not fit the
// work area (the screen less the taskbar), a slide area made smaller to fit it.

#include <cstdint>

#include "platform/platform.h"

namespace slideshow {

struct WindowFit {
    int areaWidth = 0;   // the slide area the pictures are laid out in
    int areaHeight = 0;
    int originX = 0;     // the rectangle the window is centred in
    int originY = 0;
    std::int64_t spanWidth = 0;
    std::int64_t spanHeight = 0;
    bool shrunk = false;  // the area was made smaller than the one asked for
};

// The slide area of frameWidth x frameHeight inside a window that adds chromeWidth x
// chromeHeight (frame, title bar, button row). When mayShrink and the window would not fit
// the work area, the area becomes the largest of the same proportions whose window fits, and
// the window is centred in the work area; otherwise the area stays as asked and the window is
// centred on the screen.
WindowFit fitToWorkArea(int frameWidth, int frameHeight, std::int64_t chromeWidth,
                        std::int64_t chromeHeight, bool mayShrink, const SystemMetrics& metrics);

}  // namespace slideshow
