#pragma once
// The display settings the layout works with, and what the settings dialog hands to it.

#include <cstdint>

namespace slideshow {

// The size of the slide area.
enum class WindowSizeMode {
    fullScreen,      // the largest area that fits the screen
    packageDefault,  // the package's own size
    custom,          // the size the user typed
};

// Where and how a picture is placed in the slide area.
enum class PlacementMode {
    fullWindow,  // scaled to the area (keeping its proportions when asked)
    center,      // at its own size, centred
};

struct DisplaySettings {
    WindowSizeMode windowSizeMode = WindowSizeMode::packageDefault;
    PlacementMode placementMode = PlacementMode::fullWindow;
    bool keepProportions = false;
    int customWidth = 0;   // 0 when the dialog read no number
    int customHeight = 0;  // likewise
    int red = 0;
    int green = 0;
    int blue = 0;
};

}  // namespace slideshow
