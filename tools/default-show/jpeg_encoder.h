#pragma once
// JPEG encoding of the generator's pictures through libjpeg, into memory.

#include <cstdint>
#include <vector>

namespace slideshow {

// One byte per pixel, rows top-down. Encoded as a baseline greyscale JPEG.
std::vector<std::uint8_t> encodeGreyBaseline(const std::vector<std::uint8_t>& pixels, int width,
                                             int height, int quality);

// Three bytes per pixel (red, green, blue), rows top-down. Encoded as a progressive YCbCr JPEG
// with the chroma sampled 2 x 2.
std::vector<std::uint8_t> encodeColourProgressive(const std::vector<std::uint8_t>& pixels,
                                                  int width, int height, int quality);

}  // namespace slideshow
