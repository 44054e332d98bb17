#pragma once
// Fitting a slide's picture to the slide area: decoding its JPEG (reduced where the area is
// much smaller) and scaling the pixels to the size the layout asks for. A pure function of its
// request, so that it may run on a worker thread while the show goes on.

#include <cstdint>

#include "picture/jpeg_decoder.h"
#include "picture/pixel_buffer.h"

namespace slideshow {

// What to fit: the JPEG bytes (not owned; they must stay valid while the fit runs) and the
// slide area in device pixels.
struct FitRequest {
    const std::uint8_t* data = nullptr;
    std::int32_t size = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    bool stretch = false;          // scaled to the area; else kept at the picture's own size
    bool keepProportions = false;  // with stretch: fitted inside the area
    // The picture's full size as shown, when an earlier decode has read it (0 when not), so
    // that a picture decoded reduced lays out the same as at full size.
    int knownWidth = 0;
    int knownHeight = 0;

    bool operator==(const FitRequest&) const = default;
};

// The pixels of a fitted picture, or why there are none.
struct FittedPicture {
    PixelBuffer pixels;  // null on failure
    int width = 0;       // of pixels
    int height = 0;
    // The picture's full size as shown, when this fit (or the request) learnt it; else 0.
    int pictureWidth = 0;
    int pictureHeight = 0;
    JpegFailure failure = JpegFailure::none;
};

// The largest size of the picture's proportions inside the frame; a side that would round
// down to 0 stays 1.
struct FitSize {
    std::int32_t width;
    std::int32_t height;
};
FitSize fitInside(std::int32_t pictureWidth, std::int32_t pictureHeight, std::int32_t frameWidth,
                  std::int32_t frameHeight);

// Decodes and scales as the request says. Safe to call on any thread.
FittedPicture fitPicture(const FitRequest& request);

}  // namespace slideshow
