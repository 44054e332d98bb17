/*
 * Supplies the settings for a package without a block, and looks up a slide's time so that a row
 * past the stored ones gives 0.
 */
#include "show/show_settings.h"

namespace slideshow {

ShowSettings settingsWithoutBlock() {
    ShowSettings settings;
    settings.placement = SlidePlacement::stretch;
    settings.background = {255, 255, 255};
    settings.transition = SlideTransition::none;
    settings.playWithoutFocus = false;
    return settings;
}

std::uint32_t slideTimeSteps(const ShowSettings& settings, std::size_t row) {
    return row < settings.slideTimes.size() ? settings.slideTimes[row] : 0;
}

}  // namespace slideshow
