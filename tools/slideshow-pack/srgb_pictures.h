#pragma once
// The tool's colour conversion of fitted pictures: the colour profile a picture carries is
// applied through Little CMS, so that its colours are stored in sRGB.

#include <cstdint>
#include <span>
#include <string>

namespace slideshow {

// A ColourConversion (see authoring/picture_preparation.h).
std::string applyColourProfile(std::span<const std::uint8_t> jpeg, std::uint8_t* pixels,
                               std::int32_t width, std::int32_t height, bool grey);

}  // namespace slideshow
