#pragma once
// What the settings dialog hands to the layout, and the mode values it uses (they are the
// dialog's radio button ids).

#include <cstdint>

namespace slideshow {

inline constexpr std::int32_t windowSizeFullScreen = 1023;
inline constexpr std::int32_t windowSizeDefault = 1024;
inline constexpr std::int32_t windowSizeCustom = 1025;
inline constexpr std::int32_t placementFullWindow = 1004;
inline constexpr std::int32_t placementCenter = 1026;

struct DisplaySettings {
    std::int32_t windowSizeMode = 0;
    std::int32_t placementMode = 0;
    std::int32_t keepProportions = 0;
    std::int32_t customWidth = 0;   // 0 when the dialog read no number
    std::int32_t customHeight = 0;  // likewise
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
};

}  // namespace slideshow
