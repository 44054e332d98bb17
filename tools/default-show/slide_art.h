#pragma once
// The pictures of the default show: each slide a different soft pattern with its number
// large in the middle, so a viewer can tell the slides apart.

#include <cstdint>
#include <vector>

namespace slideshow {

// A greyscale picture of width x 400, one byte per pixel; motif picks the pattern.
std::vector<std::uint8_t> drawGreySlide(int number, int motif, int width, int height);

// A colour picture, three bytes per pixel (red, green, blue): a landscape at dusk.
std::vector<std::uint8_t> drawColourSlide(int number, int width, int height);

}  // namespace slideshow
