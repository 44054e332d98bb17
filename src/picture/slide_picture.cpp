/*
 * Turns a slide's JPEG data into a bitmap of the size its frame needs. buildBitmap leads: it drops
 * outdated pixels, finds the picture's size, works out the target, decodes if no pixels are held,
 * scales and hands the result to the maker. pixels_, its width and height and bitmapHeader_
 * describe the same buffer, so code that replaces the pixels updates them together.
 */
#include "picture/slide_picture.h"

#include "picture/jpeg_decoder.h"
#include "picture/pixel_scaling.h"

namespace slideshow {

namespace {

struct Size {
    std::int32_t width;
    std::int32_t height;
};

// The largest size of the picture's proportions inside the frame. Products are taken in 64
// bits so that large pictures cannot overflow; a side that would round down to 0 stays 1.
Size fitInside(std::int32_t pictureWidth, std::int32_t pictureHeight, std::int32_t frameWidth,
               std::int32_t frameHeight) {
    const std::int64_t pw = pictureWidth, ph = pictureHeight, fw = frameWidth, fh = frameHeight;
    Size size{frameWidth, frameHeight};
    // Compares the proportions without dividing. A 4000 x 3000 picture in a 1920 x 1080 frame
    // gives 5760000 against 4320000, so the height fills the frame and the width becomes 4000 x
    // 1080 / 3000 = 1440.
    if (ph * fw < pw * fh) {
        size.height = static_cast<std::int32_t>(ph * fw / pw);
    } else {
        size.width = static_cast<std::int32_t>(pw * fh / ph);
    }
    if (size.width < 1) size.width = 1;
    if (size.height < 1) size.height = 1;
    return size;
}

}  // namespace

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
    // Only a decode at 8/8 shows the picture's full size; a reduced one must not overwrite it, as
    // later targets are computed from it.
    if (pixels_ && decoded.scaleEighths == 8) {
        pictureWidth_ = pixelWidth_;
        pictureHeight_ = pixelHeight_;
    }
    // A negative height tells Windows that the rows run top-down, as they do in a PixelBuffer.
    bitmapHeader_.biHeight = -pixelHeight_;
    bitmapHeader_.biBitCount = 32;
    bitmapHeader_.biWidth = pixelWidth_;
}

void SlidePicture::adoptPixels(PixelBuffer pixels, int width, int height) {
    pixels_ = std::move(pixels);
    pixelWidth_ = width;
    pixelHeight_ = height;
    bitmapHeader_.biWidth = width;
    bitmapHeader_.biHeight = -height;
    bitmapHeader_.biBitCount = 32;
}

// The size fields keep their values; the null pixels_ is what makes the next buildBitmap decode
// again.
void SlidePicture::releasePixels() { pixels_.reset(); }

std::size_t SlidePicture::pixelBytes() const {
    if (!pixels_) return 0;
    return static_cast<std::size_t>(pixelWidth_) * static_cast<std::size_t>(pixelHeight_) *
           bytesPerPixel;
}

void SlidePicture::scalePixels(int width, int height) {
    if (width == pixelWidth_ && height == pixelHeight_) return;
    if (!pixels_) return;
    PixelBuffer scaled = scaleNearest(pixels_.get(), pixelWidth_, pixelHeight_, width, height);
    // When the new buffer is refused, the old pixels and their size stay, and the bitmap is made
    // from those.
    if (!scaled) return;
    pixels_ = std::move(scaled);
    pixelWidth_ = width;
    pixelHeight_ = height;
    bitmapHeader_.biWidth = width;
    bitmapHeader_.biHeight = -height;
}

ImagePtr SlidePicture::buildBitmap(BitmapMaker& maker, int frameWidth, int frameHeight,
                                   bool stretch, bool keepProportions) {
    if (needsRebuild_ && pixels_) pixels_.reset();
    if (pictureFailed()) return nullptr;
    if (!pixels_ && stretch && pictureWidth_ == 0) {
        // The picture's size decides the target; only the header is read for it.
        const JpegDecodeResult header =
            decodeJpeg(pictureData, pictureSize, {.headerOnly = true});
        if (header.failure == JpegFailure::none) {
            pictureWidth_ = header.width;
            pictureHeight_ = header.height;
        }
    }
    // The target of a scaled layout, from the picture's full size once it is known.
    Size target{frameWidth, frameHeight};
    const bool sized = pictureWidth_ > 0 && pictureHeight_ > 0;
    if (stretch && keepProportions && frameWidth > 0 && frameHeight > 0) {
        // The 0 x 0 stands in while the full size is unknown; the fit is then computed from the
        // decoded pixels further down.
        target = sized ? fitInside(pictureWidth_, pictureHeight_, frameWidth, frameHeight)
                       : Size{0, 0};
    }
    if (!pixels_) {
        if (stretch && sized) {
            decodePicture(target.width, target.height);
        } else {
            decodePicture();
        }
        if (!pixels_) return nullptr;
        if (stretch && keepProportions && !sized && frameWidth > 0 && frameHeight > 0) {
            target = fitInside(pixelWidth_, pixelHeight_, frameWidth, frameHeight);
        }
    }
    // Does nothing when the pixels already have the target size; kept pixels from an earlier build
    // are scaled from their present size.
    if (stretch) scalePixels(target.width, target.height);
    // Cleared only here, so a failed decode leaves the request standing.
    needsRebuild_ = false;
    return maker.makeBitmap(bitmapHeader_, pixels_.get());
}

}  // namespace slideshow
