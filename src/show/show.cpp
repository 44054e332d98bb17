#include "show/show.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "picture/thread_picture_worker.h"

#include "show/show_settings_block.h"

#include "show/window_constants.h"

namespace slideshow {

namespace {

// The platform's idle time where it offers one, else a thread; with neither, jobs run only
// when the show takes them, which is no slower than fitting at the change.
std::unique_ptr<PictureWorker> makePictureWorker(Platform& platform) {
    auto idle = std::make_unique<IdlePictureWorker>();
    if (platform.setIdleWork(idle.get())) return idle;
    if (auto thread = makeThreadPictureWorker()) return thread;
    return idle;
}

// Steps from one slide to another, round the show the shorter way.
int stepsBetween(int from, int to, int count) {
    const int forward = ((to - from) % count + count) % count;
    return forward < count - forward ? forward : count - forward;
}

}  // namespace

Show::Show(Platform& platform)
    : platform(platform),
      bitmapMaker(platform),
      player_(platform),
      pictureWorker(makePictureWorker(platform)) {}

Show::Show(Platform& platform, std::unique_ptr<PcmSource> source)
    : platform(platform),
      bitmapMaker(platform),
      player_(platform, std::move(source)),
      pictureWorker(makePictureWorker(platform)) {}

Show::~Show() {
    platform.setIdleWork(nullptr);
    pictureWorker.reset();
    clearSlides();
}

void Show::initFromPackage(const ShowPackage& package, SlideSource* source) {
    lazy_.reset();
    records_.reset(0);
    takeHeader(package.header());
    const ShowSettings settings = startingSettings(package);
    // Rows whose record points outside the package are left out; the rest still play.
    std::vector<SlideRecord> records;
    slideTimes.clear();
    for (std::size_t row = 0; row < package.rowCount(); ++row) {
        const RecordWalk walked = package.walk(row);
        if (walked.fault != RecordFault::none) continue;
        records.push_back(walked.record);
        slideTimes.push_back(slideTimeSteps(settings, row));
    }
    makeSlides(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        slides[i]->attachEntry(records[i]);
        if (source) slides[i]->useSource(*source);
    }
    takeStartingSettings(settings);
    layoutWindow();
    showFirstWithPicture(-1, 1, false);
}

void Show::takeHeader(const PackageHeader& header) {
    frameWidth = customWidth = defaultWidth = header.defaultWidth();
    frameHeight = customHeight = defaultHeight = header.defaultHeight();
    delayTicks_ = header.delayTicks();
    // Any value other than 0 means synchronised: a package flag of 2 must not chain clips
    // while the slide change waits for them to end.
    synchronize_ = header.synchronize() != 0;
    title_ = header.title();
}

void Show::makeSlides(std::size_t count) {
    for (const auto& slide : slides) pictureCache.forget(*slide);
    slides.clear();
    slides.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        slides.push_back(std::make_unique<Slide>(static_cast<int>(i), player_));
    }
}

AreaSize Show::deviceArea() const {
    // Scaled pictures are made at the screen's device pixels, so that a HiDPI screen shows
    // the picture's detail rather than each logical pixel doubled.
    const double scale = pictureScale();
    const auto device = [scale](int logical) {
        return static_cast<int>(std::clamp<double>(std::lround(logical * scale), 0, INT32_MAX));
    };
    return {device(areaWidth), device(areaHeight)};
}

FitRequest Show::fitRequestFor(const Slide& slide) const {
    const AreaSize device = deviceArea();
    return slide.fitRequest(device.width, device.height, stretchToWindow(), keepProportions_);
}

void Show::takePreloaded(Slide& slide) {
    if (slide.hasFittedPixels() || slide.pictureFailed()) return;
    if (auto fitted = pictureWorker->take(slide.index(), fitRequestFor(slide))) {
        slide.adoptFitted(std::move(*fitted));
    }
}

void Show::preloadAround() {
    const int count = slideCount();
    if (currentIndex_ == -1 || count == 0) return;
    for (int i = 0; i < count; ++i) {
        Slide& slide = slideAt(i);
        if (slide.pixels() && stepsBetween(currentIndex_, i, count) > keptReach) {
            pictureCache.forget(slide);
            slide.releasePixels();
        }
    }
    std::vector<PictureJob> jobs;
    for (const int step : {direction, -direction}) {
        const int index = ((currentIndex_ + step) % count + count) % count;
        const Slide& slide = slideAt(index);
        if (index == currentIndex_ || slide.hasFittedPixels() || slide.pictureFailed()) continue;
        if (!jobs.empty() && jobs.front().slide == index) continue;
        // A slide without picture bytes now has nothing to fit: a package read in pieces
        // holds them only while the record is held, a folder only while the slide is built.
        const FitRequest request = fitRequestFor(slide);
        if (request.size == 0) continue;
        jobs.push_back({index, request});
    }
    pictureWorker->want(std::move(jobs));
}

void Show::prefetchFirstPicture(const ShowPackage& package) {
    const std::vector<SlideRecord> records = package.slides();
    // A folder's slides read their pictures only when they are built.
    if (records.empty() || records.front().picture.empty()) return;
    const PackageHeader header = package.header();
    const SlidePicture first(records.front().picture.data(),
                             static_cast<std::int32_t>(records.front().picture.size()));
    // The request initFromPackage's layout will make, with the package's own placement; under
    // another layout (a small screen, a HiDPI one) the result is unused.
    const ShowSettings settings = startingSettings(package);
    pictureWorker->want({{0, first.fitRequest(header.defaultWidth(), header.defaultHeight(),
                                              settings.placement != SlidePlacement::centre,
                                              settings.placement == SlidePlacement::fit)}});
}

void Show::takeStartingSettings(const ShowSettings& settings) {
    placementMode_ = settings.placement == SlidePlacement::centre ? PlacementMode::center
                                                                  : PlacementMode::fullWindow;
    keepProportions_ = settings.placement == SlidePlacement::fit;
    playWithoutFocus_ = settings.playWithoutFocus;
    transition_ = settings.transition;
    fadeMs_ = static_cast<int>(settings.fadeSteps) * settingsTimeStepMs;
    const SettingsColor colour = settings.background;
    if (colour.red != backgroundRed || colour.green != backgroundGreen ||
        colour.blue != backgroundBlue) {
        backgroundRed = colour.red;
        backgroundGreen = colour.green;
        backgroundBlue = colour.blue;
        platform.setClassBackground(background());
    }
}

int Show::countdownFor(const Slide& slide) const {
    const std::uint32_t steps = slideTimes[static_cast<std::size_t>(slide.index())];
    if (steps == 0) return delayTicks_;
    // A slide stays countdown + 1 ticks: the first tick at or after its time changes it.
    constexpr std::uint32_t stepsPerTick = timerPeriodMs / settingsTimeStepMs;
    const auto ticks = static_cast<int>((steps + stepsPerTick - 1) / stepsPerTick);
    return ticks > 0 ? ticks - 1 : 0;
}

void Show::presentPicture(Slide& slide, ImagePtr bitmap) {
    setCaption(slide);
    if (transition_ == SlideTransition::crossFade && fadeMs_ > 0 && currentIndex_ != -1) {
        platform.beginCrossFade(fadeMs_);
    }
    placeSlidePicture(slide, std::move(bitmap));
}

ImagePtr Show::buildCurrentBitmap(Slide& slide) {
    slide.readPictureIfNeeded();
    takePreloaded(slide);
    const AreaSize device = deviceArea();
    ImagePtr bitmap = slide.buildBitmap(bitmapMaker, device.width, device.height,
                                        stretchToWindow(), keepProportions_);
    slide.dropReadPicture();
    const Slide* onScreen = currentIndex_ == -1 ? nullptr : &slideAt(currentIndex_);
    if (slide.pixels()) pictureCache.keep(slide, onScreen);
    return bitmap;
}

SlideChange Show::showSlide(int index, bool automatic) {
    if (index == currentIndex_ || index < 0 || index > slideCount() - 1) {
        return SlideChange::notShown;
    }
    needRecord(index);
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
    if (change == SlideChange::shown) {
        if (slide.pixels()) pictureCache.keep(slide);
        prefetchAfter(index);
        preloadAround();
    }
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
    presentPicture(slide, std::move(bitmap));
    currentIndex_ = slide.index();
    startCurrentSound();
    countdown_ = countdownFor(slide);
    return SlideChange::shown;
}

void Show::presentFree(Slide& slide, ImagePtr bitmap) {
    presentPicture(slide, std::move(bitmap));
    currentIndex_ = slide.index();
    // A clip that plays goes on; the sound moves on when it ends.
    if (soundEnabled_ && !player_.clipPlaying()) slide.startSound();
    countdown_ = countdownFor(slide);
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
    direction = 1;
    showFirstWithPicture(currentIndex_, 1, automatic);
}

void Show::previousSlide(bool automatic) {
    if (slides.empty()) return;
    direction = -1;
    // With no slide on screen, the one before slide 0: the last.
    showFirstWithPicture(currentIndex_ == -1 ? 0 : currentIndex_, -1, automatic);
}

void Show::firstSlide() {
    if (slides.empty()) return;
    direction = 1;
    showFirstWithPicture(-1, 1, false);
}

void Show::lastSlide() {
    if (slides.empty()) return;
    direction = -1;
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
        needRecord(next);
        slideAt(next).startSound();
        if (player_.clipPlaying() || !soundEnabled_) return;
    }
}

void Show::clearSlides() {
    if (pictureWorker) pictureWorker->want({});
    for (auto& slide : slides) {
        pictureCache.forget(*slide);
        slide->release();
    }
    slides.clear();
}

}  // namespace slideshow
