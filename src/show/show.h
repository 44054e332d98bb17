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

    // Builds one slide per entry, lays out the window for the package's slide area and shows
    // slide 0 with its clip, or the first slide after it whose picture decodes. Called once;
    // the package must outlive the show.
    // With a source, each slide's picture and clip are read from it as they are needed.
    void initFromPackage(const ShowPackage& package, SlideSource* source = nullptr);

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

    // The memory budget of the slides' decoded pixels.
    std::size_t pictureBudget() const { return pictureCache.budgetBytes; }
    void setPictureBudget(std::size_t bytes) { pictureCache.budgetBytes = bytes; }

private:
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
    ImagePtr buildCurrentBitmap(Slide& slide);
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
    // Decoded pixels of the slide on screen and of recently shown ones, within a budget.
    PictureCache pictureCache;
};

}  // namespace slideshow
