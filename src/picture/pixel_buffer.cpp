/*
 * Allocates pixel buffers, refusing sizes beyond the limit.
 */
#include "picture/pixel_buffer.h"

#include <new>

namespace slideshow {

PixelBuffer allocatePixels(std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) return nullptr;
    // Multiplied in 64 bits: 65500 x 65500 would overflow 32 and could slip past the limit.
    const std::int64_t count = std::int64_t{width} * height;
    if (count > maxPixelCount) return nullptr;
    return PixelBuffer(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(count) * bytesPerPixel]);
}

}  // namespace slideshow
