/*
 * Keeps one set of pixels for a slide, with a header describing them, and hands both to the bitmap
 * maker. buildBitmap fits the picture itself when the cache is empty or stale; a fit made
 * elsewhere from fitRequest enters through adoptFitted and saves that work. A recorded failure
 * stops later builds. The full picture size, once learnt, outlives the pixels, so later layouts
 * start from it.
 */
#include "picture/slide_picture.h"

#include "picture/jpeg_decoder.h"
#include "picture/picture_fit.h"
#include "picture/pixel_scaling.h"

namespace slideshow {


// needsRebuild_ stays as it was: if a rebuild is due, buildBitmap discards the pixels decoded here
// and fits afresh.
void SlidePicture::decodePicture(int targetWidth, int targetHeight) {
    JpegDecodeResult decoded;
    if (pictureData == nullptr || pictureSize <= 0) {
        decoded.failure = JpegFailure::notJpeg;
    } else {
        decoded = decodeJpeg(pictureData, pictureSize,
                             {.targetWidth = targetWidth, .targetHeight = targetHeight});
    }
    failure_ = decoded.failure;
    pixels_ = std::move(decoded.pixels);
    pixelWidth_ = pixels_ ? decoded.width : 0;
    pixelHeight_ = pixels_ ? decoded.height : 0;
    if (pixels_ && decoded.scaleEighths == 8) {
        pictureWidth_ = pixelWidth_;
        pictureHeight_ = pixelHeight_;
    }
    // The negative height marks the rows as top-down, as in Windows bitmap headers, which matches
    // the order in a PixelBuffer.
    bitmapHeader_.biHeight = -pixelHeight_;
    bitmapHeader_.biBitCount = 32;
    bitmapHeader_.biWidth = pixelWidth_;
}

// The size must be that of the buffer, since it is not checked here. A recorded failure is not
// cleared, so buildBitmap would still return null.
void SlidePicture::adoptPixels(PixelBuffer pixels, int width, int height) {
    pixels_ = std::move(pixels);
    pixelWidth_ = width;
    pixelHeight_ = height;
    bitmapHeader_.biWidth = width;
    bitmapHeader_.biHeight = -height;
    bitmapHeader_.biBitCount = 32;
}

// The size and the header keep their old values, so whether pixels are held is told by pixels_
// alone.
void SlidePicture::releasePixels() { pixels_.reset(); }

std::size_t SlidePicture::pixelBytes() const {
    if (!pixels_) return 0;
    // Widened before multiplying, so the product is not taken in int: 1920 x 1080 gives 8294400
    // bytes.
    return static_cast<std::size_t>(pixelWidth_) * static_cast<std::size_t>(pixelHeight_) *
           bytesPerPixel;
}

void SlidePicture::scalePixels(int width, int height) {
    if (width == pixelWidth_ && height == pixelHeight_) return;
    if (!pixels_) return;
    // The copy is made from the cached pixels, not from the JPEG, so detail lost by shrinking does
    // not come back when enlarging.
    PixelBuffer scaled = scaleNearest(pixels_.get(), pixelWidth_, pixelHeight_, width, height);
    if (!scaled) return;
    pixels_ = std::move(scaled);
    pixelWidth_ = width;
    pixelHeight_ = height;
    bitmapHeader_.biWidth = width;
    bitmapHeader_.biHeight = -height;
}

FitRequest SlidePicture::fitRequest(int frameWidth, int frameHeight, bool stretch,
                                    bool keepProportions) const {
    return {.data = pictureData,
            .size = pictureSize,
            .frameWidth = frameWidth,
            .frameHeight = frameHeight,
            .stretch = stretch,
            .keepProportions = keepProportions,
            .knownWidth = pictureWidth_,
            .knownHeight = pictureHeight_};
}

void SlidePicture::adoptFitted(FittedPicture fitted) {
    failure_ = fitted.failure;
    // A fit that did not learn the full size must not erase one learnt earlier.
    if (fitted.pictureWidth > 0 && fitted.pictureHeight > 0) {
        pictureWidth_ = fitted.pictureWidth;
        pictureHeight_ = fitted.pictureHeight;
    }
    if (fitted.pixels) {
        adoptPixels(std::move(fitted.pixels), fitted.width, fitted.height);
    } else {
        adoptPixels(nullptr, 0, 0);
    }
    // Cleared after a failure as well: the cache now reflects this layout, and failure_ keeps the
    // picture from being tried again.
    needsRebuild_ = false;
}

ImagePtr SlidePicture::buildBitmap(BitmapMaker& maker, int frameWidth, int frameHeight,
                                   bool stretch, bool keepProportions) {
    // Stale pixels go first; otherwise they would be rescaled below instead of being fitted again
    // from the JPEG.
    if (needsRebuild_ && pixels_) pixels_.reset();
    if (pictureFailed()) return nullptr;
    if (!pixels_) {
        adoptFitted(fitPicture(fitRequest(frameWidth, frameHeight, stretch, keepProportions)));
        if (!pixels_) return nullptr;
    } else if (stretch) {
        // Pixels decoded by other means are brought to the layout's size.
        FitSize target{frameWidth, frameHeight};
        if (keepProportions && frameWidth > 0 && frameHeight > 0) {
            const bool sized = pictureWidth_ > 0 && pictureHeight_ > 0;
            // The full size is preferred because the cached pixels may already be reduced or
            // scaled, with sides that no longer have the picture's exact proportions.
            target = fitInside(sized ? pictureWidth_ : pixelWidth_,
                               sized ? pictureHeight_ : pixelHeight_, frameWidth, frameHeight);
        }
        scalePixels(target.width, target.height);
    }
    needsRebuild_ = false;
    return maker.makeBitmap(bitmapHeader_, pixels_.get());
}

}  // namespace slideshow
