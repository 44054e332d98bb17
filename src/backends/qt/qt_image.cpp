/*
 * Turns Windows bitmap and icon data into the Qt-backed images and icons. Each maker first tries
 * the program's own decoder, whose RGBA pixels toQImage copies into a QImage. When that decoder
 * gives nothing, the two file readers fall back to Qt's, while imageFromDib returns null.
 */
#include "backends/qt/qt_image.h"

#include <cstring>

#include <QPixmap>

#include "picture/bitmap_file.h"

namespace slideshow {
namespace {

// The pixels as a QImage of format (a null image when there is no memory for it).
QImage toQImage(const RgbaPixels& pixels, QImage::Format format) {
    QImage image(pixels.width, pixels.height, QImage::Format_RGBA8888);
    if (image.isNull()) return image;
    const std::size_t rowBytes = std::size_t(pixels.width) * 4;
    for (int y = 0; y < pixels.height; ++y) {
        // At width 3 a row is 12 bytes, so row 2 is read from byte 24.
        std::memcpy(image.scanLine(y), pixels.rgba.data() + rowBytes * std::size_t(y), rowBytes);
    }
    return image.convertToFormat(format);
}

// A failed load leaves the image null, which the callers test for.
QImage fromBytes(std::span<const std::uint8_t> bytes, const char* format) {
    QImage image;
    image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), format);
    return image;
}

}  // namespace

// The cast gives null for a null image as well as for another Image class. The result points into
// the image and lives no longer than it.
const QImage* qtImageOf(const Image* image) {
    auto* qt = dynamic_cast<const QtImage*>(image);
    return qt ? &qt->image() : nullptr;
}

ImagePtr imageFromDib(const BitmapHeader& header, std::span<const BitmapColor> colorTable,
                      const std::uint8_t* bits) {
    const auto decoded = decodeDib(header, colorTable, bits);
    if (!decoded) return nullptr;
    QImage image = toQImage(*decoded, QImage::Format_RGB32);
    if (image.isNull()) return nullptr;
    return std::make_unique<QtImage>(std::move(image));
}

ImagePtr imageFromBmpFile(std::span<const std::uint8_t> bytes) {
    // Qt's own reader only for a form the player's artwork never takes.
    const auto decoded = decodeBmpFile(bytes);
    QImage image = decoded ? toQImage(*decoded, QImage::Format_RGB32) : fromBytes(bytes, "BMP");
    if (image.isNull()) return nullptr;
    // Qt's reader may return another format, such as a palette one; an image already in RGB32
    // passes unchanged.
    return std::make_unique<QtImage>(image.convertToFormat(QImage::Format_RGB32));
}

IconPtr iconFromIcoFile(std::span<const std::uint8_t> bytes) {
    const auto decoded = decodeIcoFile(bytes);
    // ARGB32 keeps the alpha channel, so an icon's transparent parts survive.
    QImage image = decoded ? toQImage(*decoded, QImage::Format_ARGB32) : fromBytes(bytes, "ICO");
    if (image.isNull()) return nullptr;
    return std::make_unique<QtIcon>(QIcon(QPixmap::fromImage(image)));
}

}  // namespace slideshow
