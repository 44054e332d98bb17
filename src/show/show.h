#pragma once
// The show: the slides of the package, the slide on screen, the countdown to the next one,
// navigation with wrap-around, the sound rules that tie clips to slides, and every display
// setting the layout and the settings dialog work with.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "picture/picture_cache.h"
#include "platform/platform.h"
#include "show/display_settings.h"
#include "show/platform_bitmap_maker.h"
#include "show/show_package.h"
#include "show/slide.h"
#include "sound/wave_player.h"

namespace slideshow {

// What became of a request to show a slide.
enum class SlideChange {
    shown,
    notShown,   // already on screen, out of range, or waiting for the current clip to end
    noPicture,  // its picture does not decode: the slide is passed over
};

class Show {
public:
    // The player plays clips decoded by a ClipSource.
    explicit Show(Platform& platform);
    // The player plays the PCM of another source (tests).
    Show(Platform& platform, std::unique_ptr<PcmSource> source);
    ~Show();
    Show(const Show&) = delete;
    Show& operator=(const Show&) = delete;

    // Builds one slide per entry, lays out the window for the package's slide area and shows
    // slide 0 with its clip, or the first slide after it whose picture decodes. Called once;
    // the package must outlive the show.
    void initFromPackage(const ShowPackage& package);

    // Shows the slide at index, unless it is already on screen, out of range, gives no
    // bitmap, or (synchronised, automatic) the current clip still plays.
    SlideChange showSlide(std::int32_t index, std::int32_t automatic);
    // The next (previous) slide with wrap-around; slides whose picture does not decode are
    // passed over, with their caption and clip, for at most one round of the show.
    void nextSlide(std::int32_t automatic);
    void previousSlide(std::int32_t automatic);
    // The first (last) slide whose picture decodes, counting from slide 0 (the last slide).
    void firstSlide();
    void lastSlide();
    // One focused timer tick: counts down while playing, and asks for the next slide once
    // the countdown falls below 0.
    void tick();
    // Starts the clip of the slide on screen, when sound is on.
    void startCurrentSound();
    // The player has played out the clip of the slide at finishedIndex: in free mode, plays
    // the next clip after it in show order.
    void onClipFinished(std::int32_t finishedIndex);
    void clearSlides();

    // Layout: window size and position, the slide area, the picture's place.
    void applySettings(const DisplaySettings& settings);
    void layoutWindow();
    void refreshCurrentSlide();
    void placePicture(std::int32_t width, std::int32_t height, ImagePtr bitmap);

    // Fields, in the order of the show's record. player comes first so that it is made
    // before the slides and outlives them.
    WavePlayer player;
    std::int32_t slideCount = 0;
    std::vector<std::unique_ptr<Slide>> slides;
    std::int32_t currentIndex = -1;
    std::int32_t backgroundRed = 255;
    std::int32_t backgroundGreen = 255;
    std::int32_t backgroundBlue = 255;
    std::uint32_t backgroundColor = 0x00FFFFFF;  // red + green x 256 + blue x 65536
    std::string_view title;                      // inside the package
    std::int32_t synchronize = 1;
    std::int32_t playing = 1;
    std::int32_t delayTicks = 10;
    std::int32_t countdown = 0;
    std::int32_t soundEnabled = 1;
    std::int32_t frameWidth = 640;
    std::int32_t frameHeight = 480;
    std::int32_t windowSizeMode = windowSizeDefault;
    std::int32_t placementMode = placementFullWindow;
    std::int32_t customWidth = 0;
    std::int32_t customHeight = 0;
    std::int32_t defaultWidth = 0;
    std::int32_t defaultHeight = 0;
    std::int32_t fullScreenWidth = 640;
    std::int32_t fullScreenHeight = 480;
    std::int32_t minCustomWidth = 160;
    std::int32_t minCustomHeight = 100;
    std::int32_t stretchToWindow = 1;  // always (placementMode == placementFullWindow)
    std::int32_t keepProportions = 0;
    // Decoded pixels of the slide on screen and of recently shown ones, within a budget.
    PictureCache pictureCache;

private:
    // Tries the slides from + step, from + 2 x step, ... (wrapping around) until one is shown
    // or refused for another reason than its picture, at most slideCount of them.
    void showFirstWithPicture(std::int32_t from, std::int32_t step, std::int32_t automatic);
    SlideChange presentSynchronised(Slide& slide, std::int32_t automatic, ImagePtr bitmap);
    void presentFree(Slide& slide, ImagePtr bitmap);
    void setCaption(const Slide& slide);
    ImagePtr buildCurrentBitmap(Slide& slide);

    Platform& platform;
    PlatformBitmapMaker bitmapMaker;
};

}  // namespace slideshow
