#include "show/show.h"

#include "show/window_constants.h"

namespace slideshow {

Show::Show(Platform& platform) : player(platform), platform(platform), bitmapMaker(platform) {}

Show::Show(Platform& platform, std::unique_ptr<PcmSource> source)
    : player(platform, std::move(source)), platform(platform), bitmapMaker(platform) {}

Show::~Show() { clearSlides(); }

void Show::initFromPackage(const ShowPackage& package) {
    const PackageHeader header = package.header();
    // Rows whose record points outside the package are left out; the rest still play.
    const std::vector<SlideRecord> records = package.slides();
    slideCount = static_cast<std::int32_t>(records.size());
    frameWidth = customWidth = defaultWidth = header.defaultWidth();
    frameHeight = customHeight = defaultHeight = header.defaultHeight();
    delayTicks = header.delayTicks();
    synchronize = header.synchronize();
    title = header.title();
    for (const auto& slide : slides) pictureCache.forget(*slide);
    slides.clear();
    slides.reserve(records.size());
    for (std::int32_t i = 0; i < slideCount; ++i) {
        auto slide = std::make_unique<Slide>(i, player);
        slide->attachEntry(records[static_cast<std::size_t>(i)]);
        slides.push_back(std::move(slide));
    }
    layoutWindow();
    showFirstWithPicture(-1, 1, 0);
}

ImagePtr Show::buildCurrentBitmap(Slide& slide) {
    ImagePtr bitmap = slide.buildBitmap(bitmapMaker, frameWidth, frameHeight,
                                        stretchToWindow != 0, keepProportions != 0);
    const Slide* onScreen =
        currentIndex == -1 ? nullptr : slides[static_cast<std::size_t>(currentIndex)].get();
    if (slide.pixels) pictureCache.keep(slide, onScreen);
    return bitmap;
}

SlideChange Show::showSlide(std::int32_t index, std::int32_t automatic) {
    if (index == currentIndex || index < 0 || index > slideCount - 1) return SlideChange::notShown;
    Slide& slide = *slides[static_cast<std::size_t>(index)];
    ImagePtr bitmap = buildCurrentBitmap(slide);
    if (!bitmap) return slide.pictureFailed() ? SlideChange::noPicture : SlideChange::notShown;
    SlideChange change = SlideChange::shown;
    if (synchronize != 0) {
        change = presentSynchronised(slide, automatic, std::move(bitmap));
    } else {
        presentFree(slide, std::move(bitmap));
    }
    // The slide before it is no longer on screen and takes its turn in the budget.
    if (change == SlideChange::shown && slide.pixels) pictureCache.keep(slide);
    return change;
}

void Show::showFirstWithPicture(std::int32_t from, std::int32_t step, std::int32_t automatic) {
    for (std::int32_t i = 1; i <= slideCount; ++i) {
        const std::int32_t index = ((from + step * i) % slideCount + slideCount) % slideCount;
        if (showSlide(index, automatic) != SlideChange::noPicture) return;
    }
}

SlideChange Show::presentSynchronised(Slide& slide, std::int32_t automatic, ImagePtr bitmap) {
    // An automatic change waits while the current clip plays; the countdown stays below 0,
    // so the next tick tries again.
    if (currentIndex != -1 &&
        slides[static_cast<std::size_t>(currentIndex)]->stopSound(automatic) == 0) {
        return SlideChange::notShown;
    }
    setCaption(slide);
    placePicture(slide.pixelWidth, slide.pixelHeight, std::move(bitmap));
    currentIndex = slide.index;
    startCurrentSound();
    countdown = delayTicks;
    return SlideChange::shown;
}

void Show::presentFree(Slide& slide, ImagePtr bitmap) {
    setCaption(slide);
    placePicture(slide.pixelWidth, slide.pixelHeight, std::move(bitmap));
    currentIndex = slide.index;
    // A clip that plays goes on; the sound moves on when it ends.
    if (soundEnabled != 0 && player.clipPlaying == 0) slide.startSound();
    countdown = delayTicks;
}

void Show::setCaption(const Slide& slide) {
    platform.setControlText(captionControlId, slide.caption.value_or(std::string_view{}));
}

void Show::startCurrentSound() {
    if (soundEnabled != 0 && currentIndex != -1) {
        slides[static_cast<std::size_t>(currentIndex)]->startSound();
    }
}

void Show::tick() {
    if (playing == 0) return;
    --countdown;
    if (countdown < 0) nextSlide(1);
}

void Show::nextSlide(std::int32_t automatic) {
    if (slideCount == 0) return;
    showFirstWithPicture(currentIndex, 1, automatic);
}

void Show::previousSlide(std::int32_t automatic) {
    if (slideCount == 0) return;
    // With no slide on screen, the one before slide 0: the last.
    showFirstWithPicture(currentIndex == -1 ? 0 : currentIndex, -1, automatic);
}

void Show::firstSlide() {
    if (slideCount == 0) return;
    showFirstWithPicture(-1, 1, 0);
}

void Show::lastSlide() {
    if (slideCount == 0) return;
    showFirstWithPicture(slideCount, -1, 0);
}

void Show::onClipFinished(std::int32_t finishedIndex) {
    player.clipPlaying = 0;
    // Any value other than 0 means synchronised, here as in showSlide: a package flag of 2
    // must not chain clips while the slide change waits for them to end.
    if (soundEnabled == 0 || synchronize != 0) return;
    if (slideCount == 0) return;
    for (std::int32_t i = 0; i < slideCount; ++i) {
        const std::int32_t next = ((finishedIndex + 1 + i) % slideCount + slideCount) % slideCount;
        // A slide whose picture does not decode is passed over with its clip.
        if (slides[static_cast<std::size_t>(next)]->pictureFailed()) continue;
        slides[static_cast<std::size_t>(next)]->startSound();
        if (player.clipPlaying == 1 || soundEnabled == 0) return;
    }
}

void Show::clearSlides() {
    if (slideCount != 0) {
        slideCount = 0;
        for (auto& slide : slides) {
            pictureCache.forget(*slide);
            slide->release();
        }
    }
    slides.clear();
}

}  // namespace slideshow
