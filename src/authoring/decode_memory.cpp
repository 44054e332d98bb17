#include "authoring/decode_memory.h"

#include <algorithm>

namespace slideshow {

bool isMultiScanJpeg(std::span<const std::uint8_t> jpeg) {
    std::size_t at = 2;  // after the start-of-image marker
    while (at + 4 <= jpeg.size()) {
        if (jpeg[at] != 0xFF) return false;
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        // Start of frame: baseline and extended sequential decode row by row; progressive and
        // the rest keep every coefficient.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            return marker != 0xC0 && marker != 0xC1;
        }
        if (marker == 0xDA) return false;
        at += 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
    }
    return false;
}

std::uint64_t decodeMemory(std::span<const std::uint8_t> jpeg, const JpegDecodeResult& header,
                           std::int64_t decodedWidth, std::int64_t decodedHeight) {
    const auto pixels = static_cast<std::uint64_t>(std::max<std::int64_t>(decodedWidth, 0)) *
                        static_cast<std::uint64_t>(std::max<std::int64_t>(decodedHeight, 0));
    std::uint64_t bytes = pixels * 4 + jpeg.size();
    if (isMultiScanJpeg(jpeg)) {
        // Two bytes a coefficient, at most one coefficient per sample of each component.
        bytes += static_cast<std::uint64_t>(std::max(header.storedWidth, 0)) *
                 static_cast<std::uint64_t>(std::max(header.storedHeight, 0)) *
                 static_cast<std::uint64_t>(std::max(header.components, 1)) * 2;
    }
    return bytes;
}

}  // namespace slideshow
