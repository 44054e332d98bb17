#pragma once
// The picture side of a slide: its JPEG bytes in the package, the cache of decoded (and
// possibly scaled) pixels, and the making of a screen bitmap from them.

#include <cstddef>
#include <cstdint>

#include "picture/bitmap_header.h"
#include "picture/bitmap_maker.h"
#include "picture/jpeg_decoder.h"
#include "picture/pixel_buffer.h"
#include "platform/image.h"

namespace slideshow {

class SlidePicture {
public:
    SlidePicture() = default;
    SlidePicture(const std::uint8_t* pictureData, std::int32_t pictureSize)
        : pictureData(pictureData), pictureSize(pictureSize) {}

    // Decodes pictureData into pixels at the picture's own size, as it is to be seen (pixels
    // null and both dimensions 0 when it does not decode, and failure says why) and describes
    // them in bitmapHeader. With a target size (as shown) of at most half the picture's, the
    // pixels may come out smaller, though never smaller than the target.
    void decodePicture(std::int32_t targetWidth = 0, std::int32_t targetHeight = 0);

    // Replaces pixels by a nearest-neighbour copy of width x height. Nothing changes when the
    // cache already has that size, holds no pixels, or the size is not above 0 or too large.
    void scalePixels(std::int32_t width, std::int32_t height);

    // Returns a bitmap of the picture for a slide area of frameWidth x frameHeight, or null
    // when the picture does not decode. Decodes only when nothing is cached or needsRebuild is
    // set; with stretch the pixels are scaled to the area, keeping their proportions if asked.
    // A picture that failed to decode once is not decoded again.
    ImagePtr buildBitmap(BitmapMaker& maker, std::int32_t frameWidth, std::int32_t frameHeight,
                         bool stretch, bool keepProportions);

    // Frees the cached pixels; the next build decodes again.
    void releasePixels();
    // Bytes held by the cached pixels.
    std::size_t pixelBytes() const;
    // True when the picture is known not to decode (or there is none).
    bool pictureFailed() const { return failure != JpegFailure::none; }

    const std::uint8_t* pictureData = nullptr;  // inside the package, not owned
    std::int32_t pictureSize = 0;
    BitmapHeader bitmapHeader;
    std::int32_t needsRebuild = 0;  // 1: the cache no longer matches the layout
    PixelBuffer pixels;
    std::int32_t pixelWidth = 0;
    std::int32_t pixelHeight = 0;
    JpegFailure failure = JpegFailure::none;  // why the last decode gave no pixels
    // The picture's full size as shown, once a decode has read it; scaled layouts are
    // computed from it, so that a picture decoded at a reduced size lays out the same.
    std::int32_t pictureWidth = 0;
    std::int32_t pictureHeight = 0;
};

}  // namespace slideshow
