#include "backends/web/web_image.h"

#include <cstdlib>

#include "backends/web/web_js.h"
#include "picture/bitmap_file.h"

namespace slideshow {
namespace {

// Larger than any screen the player can fill; keeps a bad header from asking for gigabytes.
constexpr int maxSide = 16384;

// The pixels are opaque: the page draws every image on a canvas without alpha.
ImagePtr makeImage(const RgbaPixels& pixels) {
    const int handle = slideshow_js_create_image(pixels.width, pixels.height, pixels.rgba.data());
    if (handle == 0) return nullptr;
    return std::make_unique<WebImage>(handle, pixels.width, pixels.height);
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
    return makeImage(dibToRgba(width, height, header.biHeight < 0, header.biBitCount, colorTable,
                               bits));
}

ImagePtr imageFromBmpFile(std::span<const std::uint8_t> bytes) {
    const auto decoded = decodeBmpFile(bytes);
    return decoded ? makeImage(*decoded) : nullptr;
}

}  // namespace slideshow
