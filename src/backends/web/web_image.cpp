#include "backends/web/web_image.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "backends/web/web_js.h"

namespace slideshow {
namespace {

// Larger than any screen the player can fill; keeps a bad header from asking for gigabytes.
constexpr int maxSide = 16384;
constexpr std::size_t fileHeaderSize = 14;
constexpr std::size_t infoHeaderSize = 40;

std::uint32_t readLe32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

int readLe16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

std::size_t rowStride(int width, int bitsPerPixel) {
    return (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

// Pixels of bitCount 4, 8 or 32 as RGBA, top row first.
std::vector<std::uint8_t> toRgba(int width, int height, bool topDown, int bitCount,
                                 std::span<const BitmapColor> colorTable,
                                 const std::uint8_t* bits) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    const std::size_t stride = rowStride(width, bitCount);
    std::uint8_t* out = rgba.data();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row =
            bits + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x, out += 4) {
            if (bitCount == 32) {
                out[0] = row[4 * x + 2];
                out[1] = row[4 * x + 1];
                out[2] = row[4 * x];
            } else {
                const unsigned index =
                    bitCount == 8 ? row[x] : (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
                // An index past the colour table shows black, as the table's missing entries.
                const BitmapColor c = index < colorTable.size() ? colorTable[index] : BitmapColor{};
                out[0] = c.red;
                out[1] = c.green;
                out[2] = c.blue;
            }
            out[3] = 255;
        }
    }
    return rgba;
}

ImagePtr makeImage(int width, int height, bool topDown, int bitCount,
                   std::span<const BitmapColor> colorTable, const std::uint8_t* bits) {
    const std::vector<std::uint8_t> rgba =
        toRgba(width, height, topDown, bitCount, colorTable, bits);
    const int handle = slideshow_js_create_image(width, height, rgba.data());
    if (handle == 0) return nullptr;
    return std::make_unique<WebImage>(handle, width, height);
}

}  // namespace

WebImage::~WebImage() { slideshow_js_free_image(handle_); }

int webImageHandle(const Image* image) {
    auto* web = dynamic_cast<const WebImage*>(image);
    return web ? web->handle() : 0;
}

ImagePtr imageFromDib(const BitmapHeader& header, std::span<const BitmapColor> colorTable,
                      const std::uint8_t* bits) {
    const int width = header.biWidth;
    const int height = std::abs(header.biHeight);
    if (!bits || header.biCompression != bitmapCompressionRgb || width <= 0 || height <= 0 ||
        width > maxSide || height > maxSide ||
        (header.biBitCount != 32 && header.biBitCount != 8)) {
        return nullptr;
    }
    return makeImage(width, height, header.biHeight < 0, header.biBitCount, colorTable, bits);
}

ImagePtr imageFromBmpFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < fileHeaderSize + infoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') {
        return nullptr;
    }
    const std::uint8_t* info = bytes.data() + fileHeaderSize;
    const std::uint32_t pixelOffset = readLe32(bytes.data() + 10);
    const std::uint32_t infoSize = readLe32(info);
    const auto width = static_cast<std::int32_t>(readLe32(info + 4));
    const auto signedHeight = static_cast<std::int32_t>(readLe32(info + 8));
    const int bitCount = readLe16(info + 14);
    const std::uint32_t compression = readLe32(info + 16);
    std::uint32_t colors = readLe32(info + 32);
    if (infoSize < infoHeaderSize || compression != bitmapCompressionRgb || width <= 0 ||
        width > maxSide || signedHeight == 0 || std::abs(signedHeight) > maxSide ||
        (bitCount != 4 && bitCount != 8 && bitCount != 32)) {
        return nullptr;
    }
    const int height = std::abs(signedHeight);
    if (bitCount != 32 && colors == 0) colors = 1u << bitCount;
    if (bitCount == 32) colors = 0;
    const std::size_t tableOffset = fileHeaderSize + infoSize;
    const std::size_t pixelBytes = rowStride(width, bitCount) * static_cast<std::size_t>(height);
    if (colors > 256 || tableOffset + 4 * std::size_t{colors} > bytes.size() ||
        pixelOffset > bytes.size() || bytes.size() - pixelOffset < pixelBytes) {
        return nullptr;
    }
    std::vector<BitmapColor> table(colors);
    for (std::uint32_t i = 0; i < colors; ++i) {
        const std::uint8_t* entry = bytes.data() + tableOffset + 4 * i;
        table[i] = {entry[0], entry[1], entry[2], 0};
    }
    return makeImage(width, height, signedHeight < 0, bitCount, table, bytes.data() + pixelOffset);
}

}  // namespace slideshow
