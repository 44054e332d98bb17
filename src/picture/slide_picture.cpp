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

void SlidePicture::decodePicture() {
    pixels = decodeJpegToPixels(pictureData, pictureSize, pixelWidth, pixelHeight);
    bitmapHeader.biHeight = -pixelHeight;
    bitmapHeader.biBitCount = 32;
    bitmapHeader.biWidth = pixelWidth;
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
    if (!pixels) {
        if (pictureData == nullptr) return nullptr;
        decodePicture();
        if (!pixels) return nullptr;
    }
    if (stretch) {
        Size target{frameWidth, frameHeight};
        if (keepProportions && frameWidth > 0 && frameHeight > 0) {
            target = fitInside(pixelWidth, pixelHeight, frameWidth, frameHeight);
        }
        scalePixels(target.width, target.height);
    }
    needsRebuild = 0;
    return maker.makeBitmap(bitmapHeader, pixels.get());
}

}  // namespace slideshow
