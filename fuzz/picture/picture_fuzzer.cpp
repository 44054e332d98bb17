// Feeds arbitrary bytes to the JPEG glue: it must return a picture of the size it reports, or
// nothing with a size of 0 x 0, and never touch memory outside what it was given.
#include <cstdint>
#include <cstdlib>

#include "picture/jpeg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
    return 0;
}
