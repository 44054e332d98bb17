// Feeds arbitrary bytes to the JPEG glue (and so to the Exif reader): it must return a picture of
// the size it reports, or nothing with a size of 0 x 0, and never touch memory outside what it
// was given; a decode reduced to a small target must cover that target.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "picture/exif_orientation.h"
#include "picture/jpeg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string date = slideshow::readExifDateTimeOriginal({data, size});
    if (date.size() > size) std::abort();
    std::int32_t width = -1, height = -1;
    const slideshow::PixelBuffer pixels =
        slideshow::decodeJpegToPixels(data, static_cast<std::int32_t>(size), width, height);
    if (!pixels) {
        if (width != 0 || height != 0) std::abort();
        return 0;
    }
    if (width <= 0 || height <= 0) std::abort();
    // Touch the last pixel: the buffer must hold width x height pixels.
    volatile std::uint8_t last = pixels[(std::size_t(width) * height - 1) * 4 + 2];
    (void)last;

    const slideshow::JpegDecodeResult reduced =
        slideshow::decodeJpeg(data, static_cast<std::int32_t>(size), {.targetWidth = 3, .targetHeight = 2});
    if (!reduced.pixels) return 0;
    if (reduced.width < 3 && reduced.width != width) std::abort();
    if (reduced.height < 2 && reduced.height != height) std::abort();
    volatile std::uint8_t lastReduced = reduced.pixels[(std::size_t(reduced.width) * reduced.height - 1) * 4];
    (void)lastReduced;
    return 0;
}
