#pragma once
// Nearest-neighbour resampling of a PixelBuffer.

#include <cstdint>

#include "picture/pixel_buffer.h"

namespace slideshow {

// Returns a width x height copy of the sourceWidth x sourceHeight pixels at source: pixel
// (i, j) is source pixel (i x sourceWidth / width, j x sourceHeight / height), divisions
// truncating. Null when allocatePixels refuses the size.
PixelBuffer scaleNearest(const std::uint8_t* source, std::int32_t sourceWidth,
                         std::int32_t sourceHeight, std::int32_t width, std::int32_t height);

}  // namespace slideshow
