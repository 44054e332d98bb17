#pragma once
// A decoded picture: width x height pixels of 4 bytes (blue, green, red, a fourth byte that
// carries nothing for display), rows top-down, row stride width x 4. The dimensions travel
// beside the buffer.

#include <cstdint>
#include <memory>

namespace slideshow {

using PixelBuffer = std::unique_ptr<std::uint8_t[]>;

constexpr int bytesPerPixel = 4;

// The largest picture, in pixels, that is decoded or scaled to: 8192 x 8192, a 256 MiB
// buffer. A JPEG header of a few bytes can claim 65500 x 65500 pixels; without a bound such a
// file would make the player allocate and fill 17 GB.
constexpr std::int64_t maxPixelCount = std::int64_t{1} << 26;

// Allocates width x height pixels, uninitialised; null when a dimension is not above 0, the
// picture exceeds maxPixelCount or the memory is not available.
PixelBuffer allocatePixels(std::int32_t width, std::int32_t height);

}  // namespace slideshow
