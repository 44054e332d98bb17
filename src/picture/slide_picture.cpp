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

void SlidePicture::decodePicture(std::int32_t targetWidth, std::int32_t targetHeight) {
    JpegDecodeResult decoded;
    if (pictureData == nullptr || pictureSize <= 0) {
        decoded.failure = JpegFailure::notJpeg;
    } else {
        decoded = decodeJpeg(pictureData, pictureSize,
                             {.targetWidth = targetWidth, .targetHeight = targetHeight});
    }
    failure = decoded.failure;
    pixels = std::move(decoded.pixels);
    pixelWidth = pixels ? decoded.width : 0;
    pixelHeight = pixels ? decoded.height : 0;
    if (pixels && decoded.scaleEighths == 8) {
        pictureWidth = pixelWidth;
        pictureHeight = pixelHeight;
    }
    bitmapHeader.biHeight = -pixelHeight;
    bitmapHeader.biBitCount = 32;
    bitmapHeader.biWidth = pixelWidth;
}

void SlidePicture::releasePixels() { pixels.reset(); }

std::size_t SlidePicture::pixelBytes() const {
    if (!pixels) return 0;
    return static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight) *
           bytesPerPixel;
}

void SlidePicture::scalePixels(std::int32_t width, std::int32_t height) {
    if (width == pixelWidth && height == pixelHeight) return;
    if (!pixels) return;
    PixelBuffer scaled = scaleNearest(pixels.get(), pixelWidth, pixelHeight, width, height);
    if (!scaled) return;
    pixels = std::move(scaled);
    pixelWidth = width;
    pixelHeight = height;
    bitmapHeader.biWidth = width;
    bitmapHeader.biHeight = -height;
}

ImagePtr SlidePicture::buildBitmap(BitmapMaker& maker, std::int32_t frameWidth,
                                   std::int32_t frameHeight, bool stretch, bool keepProportions) {
    if (needsRebuild && pixels) pixels.reset();
    if (pictureFailed()) return nullptr;
    if (!pixels && stretch && pictureWidth == 0) {
        // The picture's size decides the target; only the header is read for it.
        const JpegDecodeResult header =
            decodeJpeg(pictureData, pictureSize, {.headerOnly = true});
        if (header.failure == JpegFailure::none) {
            pictureWidth = header.width;
            pictureHeight = header.height;
        }
    }
    // The target of a scaled layout, from the picture's full size once it is known.
    Size target{frameWidth, frameHeight};
    const bool sized = pictureWidth > 0 && pictureHeight > 0;
    if (stretch && keepProportions && frameWidth > 0 && frameHeight > 0) {
        target = sized ? fitInside(pictureWidth, pictureHeight, frameWidth, frameHeight)
                       : Size{0, 0};
    }
    if (!pixels) {
        if (stretch && sized) {
            decodePicture(target.width, target.height);
        } else {
            decodePicture();
        }
        if (!pixels) return nullptr;
        if (stretch && keepProportions && !sized && frameWidth > 0 && frameHeight > 0) {
            target = fitInside(pixelWidth, pixelHeight, frameWidth, frameHeight);
        }
    }
    if (stretch) scalePixels(target.width, target.height);
    needsRebuild = 0;
    return maker.makeBitmap(bitmapHeader, pixels.get());
}

}  // namespace slideshow
