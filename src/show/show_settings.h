#pragma once
// The show's look and pace as its author chose them: how pictures are placed, the background,
// the change between slides, whether the countdown runs without the focus, and per-slide
// times. A package carries them in its settings block (show_settings_block.h).

#include <cstdint>
#include <vector>

namespace slideshow {

enum class SlidePlacement : std::uint8_t {
    stretch,  // scaled to the slide area, proportions ignored
    fit,      // scaled to the slide area, proportions kept, centred
    centre,   // at its own size, centred
};

enum class SlideTransition : std::uint8_t {
    none,       // the new picture replaces the old one at once
    crossFade,  // the new picture fades in over the old one
};

struct SettingsColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const SettingsColor&) const = default;
};

// Times are kept in steps of 10 ms, as the block stores them.
inline constexpr int settingsTimeStepMs = 10;

// The members' values are what a new show gets (slideshow-pack create's defaults): pictures
// keep their proportions, a black background, half-second cross-fades, and a countdown that
// runs whether or not the window has the focus.
struct ShowSettings {
    SlidePlacement placement = SlidePlacement::fit;
    SettingsColor background{0, 0, 0};
    SlideTransition transition = SlideTransition::crossFade;
    std::uint32_t fadeSteps = 50;   // the cross-fade's length in 10-ms steps
    bool playWithoutFocus = true;
    // One time per row of the entry table, in 10-ms steps; 0 (or a row past the end) means
    // the show's delay.
    std::vector<std::uint32_t> slideTimes;

    bool operator==(const ShowSettings&) const = default;
};

// What a show plays with when its package carries no settings block: pictures stretched to
// the slide area on white, no transition, the countdown paused while the window is not
// focused.
ShowSettings settingsWithoutBlock();

// The time of the slide of the given row in 10-ms steps; 0 when it keeps the show's delay.
std::uint32_t slideTimeSteps(const ShowSettings& settings, std::size_t row);

}  // namespace slideshow
