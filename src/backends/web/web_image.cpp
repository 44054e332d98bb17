/*
 * Turns decoded bitmaps into images held by the page and ties each page handle to a WebImage,
 * whose destructor gives the handle back. Both import functions yield null when decoding fails or
 * the page returns handle 0.
 */
#include "backends/web/web_image.h"


#include "backends/web/web_js.h"
#include "picture/bitmap_file.h"

namespace slideshow {
namespace {

// The pixels are opaque: the page draws every image on a canvas without alpha.
ImagePtr makeImage(const RgbaPixels& pixels) {
    const int handle = slideshow_js_create_image(pixels.width, pixels.height, pixels.rgba.data());
    if (handle == 0) return nullptr;
    return std::make_unique<WebImage>(handle, pixels.width, pixels.height);
}

}  // namespace

WebImage::~WebImage() { slideshow_js_free_image(handle_); }

// dynamic_cast turns a null pointer into null, so callers can pass image.get() without testing it
// first.
int webImageHandle(const Image* image) {
    auto* web = dynamic_cast<const WebImage*>(image);
    return web ? web->handle() : 0;
}

ImagePtr imageFromDib(const BitmapHeader& header, std::span<const BitmapColor> colorTable,
                      const std::uint8_t* bits) {
    const auto decoded = decodeDib(header, colorTable, bits);
    return decoded ? makeImage(*decoded) : nullptr;
}

ImagePtr imageFromBmpFile(std::span<const std::uint8_t> bytes) {
    const auto decoded = decodeBmpFile(bytes);
    return decoded ? makeImage(*decoded) : nullptr;
}

}  // namespace slideshow
