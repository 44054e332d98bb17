#pragma once
// The show: the slides of the package, the slide on screen, the countdown to the next one,
// navigation with wrap-around, the sound rules that tie clips to slides, and every display
// setting the layout and the settings dialog work with.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "picture/picture_cache.h"
#include "picture/picture_worker.h"
#include "platform/platform.h"
#include "show/display_settings.h"
#include "show/lazy_package.h"
#include "show/platform_bitmap_maker.h"
#include "show/record_cache.h"
#include "show/show_package.h"
#include "show/show_settings.h"
#include "show/slide.h"
#include "sound/wave_player.h"

namespace slideshow {

// What became of a request to show a slide.
enum class SlideChange {
    shown,
    notShown,   // already on screen, out of range, or waiting for the current clip to end
    noPicture,  // its picture does not decode: the slide is passed over
};

// A width and height in pixels.
struct AreaSize {
    int width = 0;
    int height = 0;
};

class Show {
public:
    // The player plays clips decoded by a ClipSource.
    explicit Show(Platform& platform);
    // The player plays the PCM of another source instead of decoding clips.
    Show(Platform& platform, std::unique_ptr<PcmSource> source);
    ~Show();
    Show(const Show&) = delete;
    Show& operator=(const Show&) = delete;

    // Builds one slide per entry, takes the package's settings block (its placement,
    // background, transition, focus rule and slide times) as the starting settings, lays out
    // the window for the package's slide area and shows slide 0 with its clip, or the first
    // slide after it whose picture decodes. Called once; the package must outlive the show.
    // With a source, each slide's picture and clip are read from it as they are needed.
    void initFromPackage(const ShowPackage& package, SlideSource* source = nullptr);
    // Starts fitting the picture of the package's first slide for the package's slide area,
    // which initFromPackage will ask for; it may come before the platform's window system
    // is set up, and the package must be the one initFromPackage is given.
    void prefetchFirstPicture(const ShowPackage& package);
    // The same for a package read in pieces: one slide per row of the table, whose record is
    // read when the slide is first needed (the one to show, the one whose clip comes next);
    // the next slide's is asked for ahead. A slide whose record can't be read or points
    // outside the package is passed over like one whose picture does not decode. The
    // package's source must outlive the show.
    void initFromSource(LazyPackage package);

    // The next (previous) slide with wrap-around; slides whose picture does not decode are
    // passed over, with their caption and clip, for at most one round of the show.
    void nextSlide(bool automatic);
    void previousSlide(bool automatic);
    // The first (last) slide whose picture decodes, counting from slide 0 (the last slide).
    void firstSlide();
    void lastSlide();
    // One focused timer tick: counts down while playing, and asks for the next slide once
    // the countdown falls below 0.
    void tick();
    // One of the player's buffers came back (CmdBufferDone): when that ends the clip, the
    // sound moves on as onClipFinished says.
    void onBufferDone(WaveHeader* header);

    // Takes the dialog's settings, the custom size held between the smallest one and the
    // screen's; lays the window out again when the slide area or the picture's placement
    // changed, and repaints when only the colour did.
    void applySettings(const DisplaySettings& settings);

    // Automatic advance on or off (the play/stop button).
    bool playing() const { return playing_; }
    void setPlaying(bool on) { playing_ = on; }
    // An automatic change waits for the current clip to end.
    bool synchronize() const { return synchronize_; }
    void setSynchronize(bool on) { synchronize_ = on; }
    // Clips are played. setSoundEnabled changes only the flag (the player has already
    // given up when the user turns sound off for a busy device); switchSound also starts
    // the current slide's clip, or stops the player, when the flag changes.
    bool soundEnabled() const { return soundEnabled_; }
    void setSoundEnabled(bool on) { soundEnabled_ = on; }
    void switchSound(bool on);
    // The delay in 100-ms ticks, and the ticks left before the automatic advance.
    int delayTicks() const { return delayTicks_; }
    void setDelayTicks(int ticks) { delayTicks_ = ticks; }
    int countdown() const { return countdown_; }
    // The countdown runs while the main window has not the focus.
    bool playsWithoutFocus() const { return playWithoutFocus_; }
    // How a slide change is drawn, and a cross-fade's length.
    SlideTransition transition() const { return transition_; }
    int fadeMs() const { return fadeMs_; }

    int slideCount() const { return static_cast<int>(slides.size()); }
    const Slide& slide(int index) const { return *slides[static_cast<std::size_t>(index)]; }
    // The slide on screen; -1 before the first one is shown.
    int currentIndex() const { return currentIndex_; }
    std::string_view title() const { return title_; }  // inside the package
    const WavePlayer& player() const { return player_; }

    // The display settings in force, as the settings dialog shows them.
    DisplaySettings displaySettings() const;
    WindowSizeMode windowSizeMode() const { return windowSizeMode_; }
    PlacementMode placementMode() const { return placementMode_; }
    // Pictures are scaled to the slide area.
    bool stretchToWindow() const { return placementMode_ == PlacementMode::fullWindow; }
    bool keepProportions() const { return keepProportions_; }
    Color background() const;
    AreaSize frameSize() const { return {frameWidth, frameHeight}; }
    AreaSize customSize() const { return {customWidth, customHeight}; }
    AreaSize defaultSize() const { return {defaultWidth, defaultHeight}; }
    AreaSize fullScreenSize() const { return {fullScreenWidth, fullScreenHeight}; }
    // The area the pictures are laid out in, in logical pixels: the slide area, made smaller
    // (keeping its proportions) when the window would not fit the work area, or in full
    // screen the whole screen less the button row.
    AreaSize slideArea() const { return {areaWidth, areaHeight}; }

    // Full screen on or off: the platform has already made the window cover the screen, or
    // given it back its frame; the slides are laid out again for it.
    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool on);
    // The screen changed size or scale: the window and the slide are laid out again.
    void screenChanged() { layoutWindow(); }

    // The memory budget of the slides' decoded pixels.
    std::size_t pictureBudget() const { return pictureCache.budgetBytes; }
    void setPictureBudget(std::size_t bytes) { pictureCache.budgetBytes = bytes; }
    // Slides that keep their pixels: those at most this many steps (round the show) from the
    // slide on screen, within the budget.
    static constexpr int keptReach = 2;
    // The memory budget of the records of a package read in pieces, and what they hold.
    std::size_t recordBudget() const { return records_.budgetBytes; }
    void setRecordBudget(std::size_t bytes) { records_.budgetBytes = bytes; }
    std::size_t recordBytesHeld() const { return records_.bytesHeld(); }

private:
    // The header's settings and title, and one slide per record (attached when given).
    void takeHeader(const PackageHeader& header);
    void makeSlides(std::size_t count);
    // With a package read in pieces: reads the slide's record when it is not held (keeping
    // the one on screen and the one whose clip plays), and asks for the next one ahead.
    void needRecord(int index);
    void prefetchAfter(int index);

    // Shows the slide at index, unless it is already on screen, out of range, gives no
    // bitmap, or (synchronised, automatic) the current clip still plays.
    SlideChange showSlide(int index, bool automatic);
    // Tries the slides from + step, from + 2 x step, ... (wrapping around) until one is shown
    // or refused for another reason than its picture, at most once round the show.
    void showFirstWithPicture(int from, int step, bool automatic);
    SlideChange presentSynchronised(Slide& slide, bool automatic, ImagePtr bitmap);
    void presentFree(Slide& slide, ImagePtr bitmap);
    void setCaption(const Slide& slide);
    // The player has played out the clip of the slide at finishedIndex: in free mode, plays
    // the next clip after it in show order.
    void onClipFinished(int finishedIndex);
    // Starts the clip of the slide on screen, when sound is on.
    void startCurrentSound();
    // Stops the player and frees every slide.
    void clearSlides();
    // Layout: window size and position, the slide area, the picture's place.
    void layoutWindow();
    void refreshCurrentSlide();
    void placePicture(int width, int height, ImagePtr bitmap);
    // Places the slide's bitmap at the logical size its pixels stand for.
    void placeSlidePicture(const Slide& slide, ImagePtr bitmap);
    ImagePtr buildCurrentBitmap(Slide& slide);
    // Device pixels per logical pixel for pictures scaled to the area (1 when they keep
    // their own size).
    double pictureScale() const;
    void layoutFullScreen(const SystemMetrics& metrics);
    // Preloading: takes the worker's picture for slide when it fitted one for this layout;
    // after a change, frees the pixels of slides out of reach and asks the worker for the
    // next slide in the show's direction and the one behind it.
    void takePreloaded(Slide& slide);
    void preloadAround();
    FitRequest fitRequestFor(const Slide& slide) const;
    // The area pictures are scaled to, in device pixels.
    AreaSize deviceArea() const;
    // Takes the settings a package carries before the first layout.
    void takeStartingSettings(const ShowSettings& settings);
    // The caption and the picture of a slide coming on screen, cross-faded when asked.
    void presentPicture(Slide& slide, ImagePtr bitmap);
    // The countdown a slide starts with: its own time in ticks (rounded up, so that it
    // stays at least that long), else the show's delay.
    int countdownFor(const Slide& slide) const;
    Slide& slideAt(int index) { return *slides[static_cast<std::size_t>(index)]; }

    Platform& platform;
    PlatformBitmapMaker bitmapMaker;
    // Made before the slides, which point to it, and destroyed after them.
    WavePlayer player_;
    std::vector<std::unique_ptr<Slide>> slides;
    int currentIndex_ = -1;
    int backgroundRed = 255;
    int backgroundGreen = 255;
    int backgroundBlue = 255;
    std::string_view title_;
    bool synchronize_ = true;
    bool playing_ = true;
    int delayTicks_ = 10;
    int countdown_ = 0;
    bool soundEnabled_ = true;
    int frameWidth = 640;
    int frameHeight = 480;
    WindowSizeMode windowSizeMode_ = WindowSizeMode::packageDefault;
    PlacementMode placementMode_ = PlacementMode::fullWindow;
    int customWidth = 0;
    int customHeight = 0;
    int defaultWidth = 0;
    int defaultHeight = 0;
    int fullScreenWidth = 640;
    int fullScreenHeight = 480;
    int minCustomWidth = 160;
    int minCustomHeight = 100;
    bool keepProportions_ = false;
    bool fullScreen_ = false;
    int areaWidth = 640;
    int areaHeight = 480;
    bool playWithoutFocus_ = false;
    SlideTransition transition_ = SlideTransition::none;
    int fadeMs_ = 0;
    std::vector<std::uint32_t> slideTimes;  // per slide, in 10-ms steps; 0: the show's delay
    // Decoded pixels of the slide on screen and of recently shown ones, within a budget.
    PictureCache pictureCache;
    // +1 when the last change went forwards, -1 backwards: preloading looks that way first.
    int direction = 1;
    // Fits the pictures of the slides next to the one on screen; the platform runs it in its
    // idle time, or it has a thread of its own.
    std::unique_ptr<PictureWorker> pictureWorker;
    // A package read in pieces, and the records read of it.
    std::optional<LazyPackage> lazy_;
    // A record let go takes its slide's picture bytes with it: the worker's jobs, which may
    // point into them, are dropped too (preloading asks again after the next change).
    RecordCache records_{[this](int index) {
        pictureWorker->want({});
        slideAt(index).detachEntry();
    }};
};

}  // namespace slideshow
