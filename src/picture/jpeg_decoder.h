#pragma once
// Decoding a slide's JPEG bytes into a PixelBuffer through the JPEG library.

#include <cstdint>

#include "picture/pixel_buffer.h"

namespace slideshow {

// Decodes length bytes at data. On success returns the pixels and sets width and height to
// the picture's size. On failure (not a JPEG, damaged header, tables only, unsupported coding,
// a library error while reading rows, a picture over maxPixelCount, no memory) returns null
// with width and height 0, and nothing of the decode stays allocated. Damaged or missing scan
// data is not a failure: the picture comes back with what the library reconstructs.
PixelBuffer decodeJpegToPixels(const std::uint8_t* data, std::int32_t length, std::int32_t& width,
                               std::int32_t& height);

}  // namespace slideshow
