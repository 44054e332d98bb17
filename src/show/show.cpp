#include "show/show.h"

#include "show/window_constants.h"

namespace slideshow {

Show::Show(Platform& platform) : platform(platform), bitmapMaker(platform), player_(platform) {}

Show::Show(Platform& platform, std::unique_ptr<PcmSource> source)
    : platform(platform), bitmapMaker(platform), player_(platform, std::move(source)) {}

Show::~Show() { clearSlides(); }

void Show::initFromPackage(const ShowPackage& package, SlideSource* source) {
    const PackageHeader header = package.header();
    // Rows whose record points outside the package are left out; the rest still play.
    const std::vector<SlideRecord> records = package.slides();
    frameWidth = customWidth = defaultWidth = header.defaultWidth();
    frameHeight = customHeight = defaultHeight = header.defaultHeight();
    delayTicks_ = header.delayTicks();
    // Any value other than 0 means synchronised: a package flag of 2 must not chain clips
    // while the slide change waits for them to end.
    synchronize_ = header.synchronize() != 0;
    title_ = header.title();
    for (const auto& slide : slides) pictureCache.forget(*slide);
    slides.clear();
    slides.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto slide = std::make_unique<Slide>(static_cast<int>(i), player_);
        slide->attachEntry(records[i]);
        if (source) slide->useSource(*source);
        slides.push_back(std::move(slide));
    }
    layoutWindow();
    showFirstWithPicture(-1, 1, false);
}

ImagePtr Show::buildCurrentBitmap(Slide& slide) {
    slide.readPictureIfNeeded();
    ImagePtr bitmap = slide.buildBitmap(bitmapMaker, frameWidth, frameHeight, stretchToWindow(),
                                        keepProportions_);
    slide.dropReadPicture();
    const Slide* onScreen = currentIndex_ == -1 ? nullptr : &slideAt(currentIndex_);
    if (slide.pixels()) pictureCache.keep(slide, onScreen);
    return bitmap;
}

SlideChange Show::showSlide(int index, bool automatic) {
    if (index == currentIndex_ || index < 0 || index > slideCount() - 1) {
        return SlideChange::notShown;
    }
    Slide& slide = slideAt(index);
    ImagePtr bitmap = buildCurrentBitmap(slide);
    if (!bitmap) return slide.pictureFailed() ? SlideChange::noPicture : SlideChange::notShown;
    SlideChange change = SlideChange::shown;
    if (synchronize_) {
        change = presentSynchronised(slide, automatic, std::move(bitmap));
    } else {
        presentFree(slide, std::move(bitmap));
    }
    // The slide before it is no longer on screen and takes its turn in the budget.
    if (change == SlideChange::shown && slide.pixels()) pictureCache.keep(slide);
    return change;
}

void Show::showFirstWithPicture(int from, int step, bool automatic) {
    const int count = slideCount();
    for (int i = 1; i <= count; ++i) {
        const int index = ((from + step * i) % count + count) % count;
        if (showSlide(index, automatic) != SlideChange::noPicture) return;
    }
}

SlideChange Show::presentSynchronised(Slide& slide, bool automatic, ImagePtr bitmap) {
    // An automatic change waits while the current clip plays; the countdown stays below 0,
    // so the next tick tries again.
    if (currentIndex_ != -1 &&
        slideAt(currentIndex_).stopSound(automatic) == StopResult::refused) {
        return SlideChange::notShown;
    }
    setCaption(slide);
    placePicture(slide.pixelWidth(), slide.pixelHeight(), std::move(bitmap));
    currentIndex_ = slide.index();
    startCurrentSound();
    countdown_ = delayTicks_;
    return SlideChange::shown;
}

void Show::presentFree(Slide& slide, ImagePtr bitmap) {
    setCaption(slide);
    placePicture(slide.pixelWidth(), slide.pixelHeight(), std::move(bitmap));
    currentIndex_ = slide.index();
    // A clip that plays goes on; the sound moves on when it ends.
    if (soundEnabled_ && !player_.clipPlaying()) slide.startSound();
    countdown_ = delayTicks_;
}

void Show::setCaption(const Slide& slide) {
    platform.setControlText(captionControlId, slide.caption().value_or(std::string_view{}));
}

void Show::startCurrentSound() {
    if (soundEnabled_ && currentIndex_ != -1) slideAt(currentIndex_).startSound();
}

void Show::switchSound(bool on) {
    if (on == soundEnabled_) return;
    soundEnabled_ = on;
    if (on) {
        startCurrentSound();
    } else {
        player_.stop(false);
    }
}

void Show::tick() {
    if (!playing_) return;
    --countdown_;
    if (countdown_ < 0) nextSlide(true);
}

void Show::nextSlide(bool automatic) {
    if (slides.empty()) return;
    showFirstWithPicture(currentIndex_, 1, automatic);
}

void Show::previousSlide(bool automatic) {
    if (slides.empty()) return;
    // With no slide on screen, the one before slide 0: the last.
    showFirstWithPicture(currentIndex_ == -1 ? 0 : currentIndex_, -1, automatic);
}

void Show::firstSlide() {
    if (slides.empty()) return;
    showFirstWithPicture(-1, 1, false);
}

void Show::lastSlide() {
    if (slides.empty()) return;
    showFirstWithPicture(slideCount(), -1, false);
}

void Show::onBufferDone(WaveHeader* header) {
    if (player_.onBufferDone(header) == BufferResult::clipEnded) {
        onClipFinished(player_.slideIndex());
    }
}

void Show::onClipFinished(int finishedIndex) {
    if (!soundEnabled_ || synchronize_) return;
    const int count = slideCount();
    for (int i = 0; i < count; ++i) {
        const int next = ((finishedIndex + 1 + i) % count + count) % count;
        // A slide whose picture does not decode is passed over with its clip.
        if (slideAt(next).pictureFailed()) continue;
        slideAt(next).startSound();
        if (player_.clipPlaying() || !soundEnabled_) return;
    }
}

void Show::clearSlides() {
    for (auto& slide : slides) {
        pictureCache.forget(*slide);
        slide->release();
    }
    slides.clear();
}

}  // namespace slideshow
