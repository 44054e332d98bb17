#pragma once
// Resampling decoded pixels to a smaller size with a Lanczos filter (three lobes), for the
// package tool's fitted pictures. The player scales with its own, simpler rule; this is the
// slower, better filter that a picture stored once for good deserves.

#include <cstdint>

#include "picture/pixel_buffer.h"

namespace slideshow {

// The width x height pixels (PixelBuffer layout) resampled to outWidth x outHeight. Each
// direction is filtered on its own; when it shrinks, the filter widens by the same factor so
// that every source pixel contributes. Null when a size is not above 0 or the output can't be
// allocated. The fourth byte of every output pixel is 0.
PixelBuffer resamplePixels(const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                           std::int32_t outWidth, std::int32_t outHeight);

}  // namespace slideshow
