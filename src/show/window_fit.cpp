/*
 * Turns a wanted slide area and the space a window adds around it into a WindowFit, by arithmetic
 * alone. The answer starts as the area asked for, centred on the screen, and each early return
 * hands back exactly that. The fields are replaced only once shrinking is allowed, there is room,
 * and the window overflows it.
 */
#include "show/window_fit.h"

#include <algorithm>

namespace slideshow {

WindowFit fitToWorkArea(int frameWidth, int frameHeight, std::int64_t chromeWidth,
                        std::int64_t chromeHeight, bool mayShrink, const SystemMetrics& metrics) {
    WindowFit fit{frameWidth, frameHeight, 0, 0, metrics.screenWidth, metrics.screenHeight, false};
    if (!mayShrink || frameWidth <= 0 || frameHeight <= 0) return fit;
    const bool known = metrics.workAreaWidth > 0 && metrics.workAreaHeight > 0;
    const int workX = known ? metrics.workAreaX : 0;
    const int workY = known ? metrics.workAreaY : 0;
    const std::int64_t workWidth = known ? metrics.workAreaWidth : metrics.screenWidth;
    const std::int64_t workHeight = known ? metrics.workAreaHeight : metrics.screenHeight;
    const std::int64_t roomWidth = workWidth - chromeWidth;
    const std::int64_t roomHeight = workHeight - chromeHeight;
    // Chrome that alone fills the work area leaves nothing to fit into, so the request stands.
    if (roomWidth <= 0 || roomHeight <= 0) return fit;
    if (frameWidth <= roomWidth && frameHeight <= roomHeight) return fit;
    // The largest area of the same proportions inside the room, as the placement rule fits
    // a picture: integer arithmetic, truncating.
    const std::int64_t w = frameWidth;
    const std::int64_t h = frameHeight;
    std::int64_t width = roomWidth;
    std::int64_t height = roomHeight;
    // The width is the tighter side when h / w < roomHeight / roomWidth, multiplied out here to
    // avoid fractions. A 1600 x 900 area in a 1000 x 700 room compares 900000 with 1120000, so the
    // width becomes 1000 and the height 562.
    if (h * roomWidth < w * roomHeight) {
        height = h * roomWidth / w;
    } else {
        width = w * roomHeight / h;
    }
    // Truncation can take an extremely long or thin area to 0; one pixel is the least returned.
    fit.areaWidth = static_cast<int>(std::max<std::int64_t>(1, width));
    fit.areaHeight = static_cast<int>(std::max<std::int64_t>(1, height));
    fit.originX = workX;
    fit.originY = workY;
    fit.spanWidth = workWidth;
    fit.spanHeight = workHeight;
    fit.shrunk = true;
    return fit;
}

}  // namespace slideshow
