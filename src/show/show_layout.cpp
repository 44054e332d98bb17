// The show's layout: window size and position, the slide area and the picture's place.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "show/show.h"
#include "show/window_constants.h"
#include "show/window_fit.h"

namespace slideshow {

namespace {

int clampSize(int wanted, int minimum, int maximum) {
    // The upper bound wins when the bounds cross.
    if (wanted < minimum) wanted = minimum;
    if (wanted > maximum) wanted = maximum;
    return wanted;
}

}  // namespace

void Show::applySettings(const DisplaySettings& settings) {
    const int w = clampSize(settings.customWidth, minCustomWidth, fullScreenWidth);
    const int h = clampSize(settings.customHeight, minCustomHeight, fullScreenHeight);
    customWidth = w;
    customHeight = h;
    bool changed = false;
    if (settings.keepProportions != keepProportions_) {
        keepProportions_ = settings.keepProportions;
        changed = true;
    }
    if (settings.placementMode != placementMode_) {
        placementMode_ = settings.placementMode;
        changed = true;
    }
    if (settings.windowSizeMode != windowSizeMode_) {
        windowSizeMode_ = settings.windowSizeMode;
        changed = true;
        if (windowSizeMode_ == WindowSizeMode::fullScreen) {
            frameWidth = fullScreenWidth;
            frameHeight = fullScreenHeight;
        } else if (windowSizeMode_ == WindowSizeMode::packageDefault) {
            frameWidth = defaultWidth;
            frameHeight = defaultHeight;
        } else {
            frameWidth = w;
            frameHeight = h;
        }
    } else if (windowSizeMode_ == WindowSizeMode::custom && (frameWidth != w || frameHeight != h)) {
        frameWidth = w;
        frameHeight = h;
        changed = true;
    }
    if (settings.red != backgroundRed || settings.green != backgroundGreen ||
        settings.blue != backgroundBlue) {
        backgroundRed = settings.red;
        backgroundGreen = settings.green;
        backgroundBlue = settings.blue;
        platform.setClassBackground(background());
        if (!changed) platform.invalidateAndUpdate();
    }
    if (changed) layoutWindow();
}

DisplaySettings Show::displaySettings() const {
    return {windowSizeMode_, placementMode_,  keepProportions_, customWidth,
            customHeight,    backgroundRed,   backgroundGreen,  backgroundBlue};
}

Color Show::background() const {
    return {static_cast<std::uint8_t>(backgroundRed), static_cast<std::uint8_t>(backgroundGreen),
            static_cast<std::uint8_t>(backgroundBlue)};
}

void Show::layoutWindow() {
    for (auto& slide : slides) slide->markForRebuild();
    // Preloads for the old layout are dropped; before the first slide is shown, its
    // prefetch stays: it serves when it was made for this layout.
    if (currentIndex_ != -1) pictureWorker->want({});
    const SystemMetrics metrics = platform.systemMetrics();
    const int frameX = metrics.dialogFrameWidth;
    const int frameY = metrics.dialogFrameHeight;
    fullScreenWidth = metrics.screenWidth - 2 * frameX;
    fullScreenHeight = metrics.screenHeight - 2 * frameY - buttonHeight - metrics.captionHeight;
    if (fullScreen_) {
        layoutFullScreen(metrics);
        return;
    }
    // The frame and title bar around the slide area and the button row above it.
    const std::int64_t chromeWidth = 2 * frameX;
    const std::int64_t chromeHeight = 2 * frameY + buttonHeight + metrics.captionHeight;
    const WindowFit fit = fitToWorkArea(frameWidth, frameHeight, chromeWidth, chromeHeight,
                                        windowSizeMode_ != WindowSizeMode::fullScreen, metrics);
    areaWidth = fit.areaWidth;
    areaHeight = fit.areaHeight;
    // The slide area comes from the package: sums are taken in 64 bits so that a huge size
    // can't overflow. A window that doesn't fit takes the screen's size, so the results fit.
    std::int64_t width = std::int64_t{areaWidth} + chromeWidth;
    std::int64_t height = std::int64_t{areaHeight} + chromeHeight;
    std::int64_t x = fit.originX + (fit.spanWidth - width) / 2;
    std::int64_t y = fit.originY + (fit.spanHeight - height) / 2;
    if (x <= fit.originX) {
        x = fit.originX;
        if (!fit.shrunk) width = metrics.screenWidth;
    }
    if (y <= fit.originY) {
        y = fit.originY;
        if (!fit.shrunk) height = metrics.screenHeight;
    }
    const int windowX = static_cast<int>(x);
    const int windowY = static_cast<int>(y);
    const int windowWidth = static_cast<int>(width);
    const int windowHeight = static_cast<int>(height);
    // Taken in 64 bits: for a package width near the negative 32-bit limit the caption's
    // width would overflow; it then stays at the smallest int.
    const std::int64_t captionWidth = width - 2 * frameX - 4 * buttonWidth;
    platform.showControl(captionControlId, false);
    platform.moveControl(captionControlId, 4 * buttonWidth, 0,
                         static_cast<int>(std::max<std::int64_t>(captionWidth, INT32_MIN)),
                         buttonHeight, false);
    platform.moveWindow(windowX, windowY, windowWidth, windowHeight, true);
    platform.showControl(captionControlId, true);
    refreshCurrentSlide();
}

void Show::layoutFullScreen(const SystemMetrics& metrics) {
    // The platform has made the window cover the screen without a frame: the slide area is
    // the screen less the button row, and the pictures take it by the usual placement rule.
    areaWidth = std::max(1, metrics.screenWidth);
    areaHeight = std::max(1, metrics.screenHeight - buttonHeight);
    platform.showControl(captionControlId, false);
    platform.moveControl(captionControlId, 4 * buttonWidth, 0,
                         std::max(0, areaWidth - 4 * buttonWidth), buttonHeight, false);
    platform.showControl(captionControlId, true);
    refreshCurrentSlide();
}

void Show::setFullScreen(bool on) {
    if (on == fullScreen_) return;
    fullScreen_ = on;
    layoutWindow();
}

void Show::refreshCurrentSlide() {
    if (currentIndex_ == -1) return;
    Slide& slide = slideAt(currentIndex_);
    ImagePtr bitmap = buildCurrentBitmap(slide);
    placeSlidePicture(slide, std::move(bitmap));
    platform.invalidateAndUpdate();
    // The neighbours' pictures are fitted again for the new layout.
    preloadAround();
}

double Show::pictureScale() const {
    if (!stretchToWindow()) return 1.0;
    const double scale = platform.deviceScale();
    // A broken or absurd answer from the platform is taken as no scaling.
    return std::isfinite(scale) && scale >= 1.0 && scale <= 8.0 ? scale : 1.0;
}

void Show::placeSlidePicture(const Slide& slide, ImagePtr bitmap) {
    const double scale = pictureScale();
    const auto logical = [scale](int device) {
        return static_cast<int>(std::lround(device / scale));
    };
    placePicture(logical(slide.pixelWidth()), logical(slide.pixelHeight()), std::move(bitmap));
}

void Show::placePicture(int width, int height, ImagePtr bitmap) {
    const ClientSize client = platform.clientSize();
    int x = (client.width - width) / 2;
    int y = (client.height - buttonHeight - height) / 2;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    // The control owns what it shows; the bitmap it held before is deleted here.
    platform.setControlImage(pictureControlId, std::move(bitmap));
    platform.moveControl(pictureControlId, x, buttonHeight + y, width, height, true);
}

}  // namespace slideshow
