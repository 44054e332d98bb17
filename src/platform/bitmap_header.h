#pragma once
// The 40-byte header that describes pixels as a device-independent bitmap, field for field
// the layout Windows reads (BITMAPINFOHEADER), so a backend can hand it over as it is.

#include <cstdint>

namespace slideshow {

constexpr std::uint32_t bitmapCompressionRgb = 0;  // BI_RGB: uncompressed

struct BitmapHeader {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;  // negative: rows stored top-down
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = bitmapCompressionRgb;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

static_assert(sizeof(BitmapHeader) == 40);

}  // namespace slideshow
