#pragma once
// The picture side of a slide: its JPEG bytes in the package, the cache of decoded (and
// possibly scaled) pixels, and the making of a screen bitmap from them.

#include <cstddef>
#include <cstdint>

#include "platform/bitmap_header.h"
#include "picture/bitmap_maker.h"
#include "picture/jpeg_decoder.h"
#include "picture/picture_fit.h"
#include "picture/pixel_buffer.h"
#include "platform/image.h"

namespace slideshow {

class SlidePicture {
public:
    SlidePicture() = default;
    SlidePicture(const std::uint8_t* pictureData, std::int32_t pictureSize)
        : pictureData(pictureData), pictureSize(pictureSize) {}

    // Points the slide at the JPEG bytes of its picture (not owned; they must outlive it).
    // What is cached stays until the next rebuild.
    void setPicture(const std::uint8_t* data, std::int32_t size) {
        pictureData = data;
        pictureSize = size;
    }

    // Decodes pictureData into pixels at the picture's own size, as it is to be seen (pixels
    // null and both dimensions 0 when it does not decode, and failure says why) and describes
    // them in bitmapHeader. With a target size (as shown) of at most half the picture's, the
    // pixels may come out smaller, though never smaller than the target.
    void decodePicture(int targetWidth = 0, int targetHeight = 0);

    // Takes pixels of width x height as the cached picture.
    void adoptPixels(PixelBuffer pixels, int width, int height);

    // Replaces pixels by a nearest-neighbour copy of width x height. Nothing changes when the
    // cache already has that size, holds no pixels, or the size is not above 0 or too large.
    void scalePixels(int width, int height);

    // Returns a bitmap of the picture for a slide area of frameWidth x frameHeight, or null
    // when the picture does not decode. Decodes only when nothing is cached or a rebuild is
    // due; with stretch the pixels are scaled to the area, keeping their proportions if asked.
    // A picture that failed to decode once is not decoded again.
    ImagePtr buildBitmap(BitmapMaker& maker, int frameWidth, int frameHeight, bool stretch,
                         bool keepProportions);

    // What fitting the picture to a slide area of frameWidth x frameHeight asks for; handed
    // to fitPicture here or on a worker, whose result adoptFitted takes.
    FitRequest fitRequest(int frameWidth, int frameHeight, bool stretch,
                          bool keepProportions) const;
    // Takes a fitted picture (or its failure) as the cache for the current layout.
    void adoptFitted(FittedPicture fitted);
    // The cache holds pixels that match the current layout.
    bool hasFittedPixels() const { return pixels_ && !needsRebuild_; }

    // The layout changed: the next build decodes afresh.
    void markForRebuild() { needsRebuild_ = true; }
    bool needsRebuild() const { return needsRebuild_; }
    // Frees the cached pixels; the next build decodes again.
    void releasePixels();
    // Bytes held by the cached pixels.
    std::size_t pixelBytes() const;
    // True when the picture is known not to decode (or there is none).
    bool pictureFailed() const { return failure_ != JpegFailure::none; }
    // Why the last decode gave no pixels.
    JpegFailure failure() const { return failure_; }

    // The cached pixels (null when none) and their size and description.
    const PixelBuffer& pixels() const { return pixels_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    const BitmapHeader& bitmapHeader() const { return bitmapHeader_; }
    // The picture's full size as shown, once a decode has read it (0 before).
    int pictureWidth() const { return pictureWidth_; }
    int pictureHeight() const { return pictureHeight_; }

private:
    const std::uint8_t* pictureData = nullptr;  // inside the package, not owned
    std::int32_t pictureSize = 0;
    BitmapHeader bitmapHeader_;
    bool needsRebuild_ = false;  // the cache no longer matches the layout
    PixelBuffer pixels_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    JpegFailure failure_ = JpegFailure::none;
    // Scaled layouts are computed from the full size, so that a picture decoded at a reduced
    // size lays out the same.
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
};

}  // namespace slideshow
