#pragma once
// Parsing of create's --size and --delay values.

#include <cstdint>
#include <optional>
#include <string_view>

#include "authoring/picture_preparation.h"

namespace slideshow {


// "WxH" with both sides 1 to 65535 pixels.
std::optional<SlideArea> parseSlideArea(std::string_view text);

// Seconds with at most one decimal ("2", "0.5", "12.3"), as ticks of 100 ms.
std::optional<std::int32_t> parseDelayTicks(std::string_view text);

}  // namespace slideshow
