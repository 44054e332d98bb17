#include "picture/pixel_scaling.h"

#include <cstring>
#include <vector>

namespace slideshow {

PixelBuffer scaleNearest(const std::uint8_t* source, std::int32_t sourceWidth,
                         std::int32_t sourceHeight, std::int32_t width, std::int32_t height) {
    PixelBuffer scaled = allocatePixels(width, height);
    if (!scaled || sourceWidth <= 0 || sourceHeight <= 0) return nullptr;

    // Byte offsets of the source column within a row and of the source row within the
    // picture; the divisions happen here, once per column and per row.
    const std::size_t sourceStride = static_cast<std::size_t>(sourceWidth) * bytesPerPixel;
    std::vector<std::size_t> column(static_cast<std::size_t>(width));
    std::vector<std::size_t> row(static_cast<std::size_t>(height));
    for (std::int32_t i = 0; i < width; ++i) {
        column[i] = static_cast<std::size_t>(std::int64_t{i} * sourceWidth / width) * bytesPerPixel;
    }
    for (std::int32_t j = 0; j < height; ++j) {
        row[j] = static_cast<std::size_t>(std::int64_t{j} * sourceHeight / height) * sourceStride;
    }

    const std::size_t stride = static_cast<std::size_t>(width) * bytesPerPixel;
    std::uint8_t* out = scaled.get();
    for (std::int32_t j = 0; j < height; ++j, out += stride) {
        // When enlarging, consecutive rows often come from the same source row.
        if (j > 0 && row[j] == row[j - 1]) {
            std::memcpy(out, out - stride, stride);
            continue;
        }
        const std::uint8_t* in = source + row[j];
        for (std::int32_t i = 0; i < width; ++i) {
            std::memcpy(out + std::size_t(i) * bytesPerPixel, in + column[i], bytesPerPixel);
        }
    }
    return scaled;
}

}  // namespace slideshow
