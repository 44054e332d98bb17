#include "backends/qt/qt_image.h"

#include <cstdlib>
#include <cstring>

#include <QPixmap>

#include "backends/qt/dib_image.h"

namespace slideshow {
namespace {

// Larger than any screen the player can fill; keeps a bad header from asking for gigabytes.
constexpr int maxSide = 16384;

std::size_t rowStride(int width, int bitsPerPixel) {
    return (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

QImage fromBytes(std::span<const std::uint8_t> bytes, const char* format) {
    QImage image;
    image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), format);
    return image;
}

}  // namespace

const QImage* qtImageOf(const Image* image) {
    auto* qt = dynamic_cast<const QtImage*>(image);
    return qt ? &qt->image() : nullptr;
}

ImagePtr imageFromDib(const BitmapHeader& header, std::span<const BitmapColor> colorTable,
                      const std::uint8_t* bits) {
    const int width = header.biWidth;
    const int height = std::abs(header.biHeight);
    if (!bits || header.biCompression != bitmapCompressionRgb || width <= 0 || height <= 0 ||
        width > maxSide || height > maxSide) {
        return nullptr;
    }
    const bool topDown = header.biHeight < 0;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return nullptr;

    if (header.biBitCount == 32) {
        const std::size_t stride = rowStride(width, 32);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* src = bits + stride * (topDown ? y : height - 1 - y);
            auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x, src += 4) dst[x] = qRgb(src[2], src[1], src[0]);
        }
    } else if (header.biBitCount == 8) {
        const std::size_t stride = rowStride(width, 8);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* src = bits + stride * (topDown ? y : height - 1 - y);
            auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                // An index past the colour table shows black, as the table's missing entries.
                const BitmapColor c = src[x] < colorTable.size() ? colorTable[src[x]] : BitmapColor{};
                dst[x] = qRgb(c.red, c.green, c.blue);
            }
        }
    } else {
        return nullptr;
    }
    return std::make_unique<QtImage>(std::move(image));
}

ImagePtr imageFromBmpFile(std::span<const std::uint8_t> bytes) {
    // Qt's own reader only for a form the player's artwork never takes.
    QImage image = decodeBmpFile(bytes);
    if (image.isNull()) image = fromBytes(bytes, "BMP");
    if (image.isNull()) return nullptr;
    return std::make_unique<QtImage>(image.convertToFormat(QImage::Format_RGB32));
}

IconPtr iconFromIcoFile(std::span<const std::uint8_t> bytes) {
    QImage image = decodeIcoFile(bytes);
    if (image.isNull()) image = fromBytes(bytes, "ICO");
    if (image.isNull()) return nullptr;
    return std::make_unique<QtIcon>(QIcon(QPixmap::fromImage(image)));
}

}  // namespace slideshow
