/*
 * Turns a request into finished pixels: fitPicture settles the target size, decodes with that size
 * as a hint, then scales what came out to the exact target. The target has to be known before the
 * decode for a reduced one to be possible, so stretching a picture of unknown size costs a header
 * read first. A failure comes back in the result, with the pixels null.
 */
#include "picture/picture_fit.h"

#include "picture/pixel_scaling.h"

namespace slideshow {

// The cross products compare proportions without dividing: a relatively wide picture takes the
// full frame width, any other the full height. 4000 x 3000 in 1920 x 1080 compares 5760000 with
// 4320000, so the width becomes 4000 * 1080 / 3000 = 1440 and the height stays 1080. The picture's
// sides must be above 0, as one of them is the divisor.
FitSize fitInside(std::int32_t pictureWidth, std::int32_t pictureHeight, std::int32_t frameWidth,
                  std::int32_t frameHeight) {
    // Products are taken in 64 bits so that large pictures cannot overflow.
    const std::int64_t pw = pictureWidth, ph = pictureHeight, fw = frameWidth, fh = frameHeight;
    FitSize size{frameWidth, frameHeight};
    if (ph * fw < pw * fh) {
        size.height = static_cast<std::int32_t>(ph * fw / pw);
    } else {
        size.width = static_cast<std::int32_t>(pw * fh / ph);
    }
    if (size.width < 1) size.width = 1;
    if (size.height < 1) size.height = 1;
    return size;
}

FittedPicture fitPicture(const FitRequest& request) {
    FittedPicture fitted;
    if (request.data == nullptr || request.size <= 0) {
        fitted.failure = JpegFailure::notJpeg;
        return fitted;
    }
    fitted.pictureWidth = request.knownWidth;
    fitted.pictureHeight = request.knownHeight;
    const bool frame = request.frameWidth > 0 && request.frameHeight > 0;
    if (request.stretch && fitted.pictureWidth == 0) {
        // The picture's size decides the target; only the header is read for it.
        const JpegDecodeResult header =
            decodeJpeg(request.data, request.size, {.headerOnly = true});
        if (header.failure == JpegFailure::none) {
            fitted.pictureWidth = header.width;
            fitted.pictureHeight = header.height;
        }
    }
    // Settled before the decode and not updated after it: it tells the last step whether the
    // target was already computed or must still come from the decoded size.
    const bool sized = fitted.pictureWidth > 0 && fitted.pictureHeight > 0;
    FitSize target{request.frameWidth, request.frameHeight};
    if (request.stretch && request.keepProportions && frame) {
        target = sized ? fitInside(fitted.pictureWidth, fitted.pictureHeight, request.frameWidth,
                                   request.frameHeight)
                       : FitSize{0, 0};
    }
    JpegDecodeOptions options;
    if (request.stretch && sized) {
        options.targetWidth = target.width;
        options.targetHeight = target.height;
    }
    JpegDecodeResult decoded = decodeJpeg(request.data, request.size, options);
    fitted.failure = decoded.failure;
    if (!decoded.pixels) return fitted;
    fitted.pixels = std::move(decoded.pixels);
    fitted.width = decoded.width;
    fitted.height = decoded.height;
    // Only a decode at the full eight eighths shows the picture's own size; a reduced one must not
    // overwrite the size from the request or the header.
    if (decoded.scaleEighths == 8) {
        fitted.pictureWidth = decoded.width;
        fitted.pictureHeight = decoded.height;
    }
    if (!request.stretch) return fitted;
    if (request.keepProportions && !sized && frame) {
        target = fitInside(fitted.width, fitted.height, request.frameWidth, request.frameHeight);
    }
    if (target.width == fitted.width && target.height == fitted.height) return fitted;
    // A size the scaler refuses leaves the pixels as decoded, as the slide's own scaling does.
    PixelBuffer scaled = scaleNearest(fitted.pixels.get(), fitted.width, fitted.height,
                                      target.width, target.height);
    if (scaled) {
        fitted.pixels = std::move(scaled);
        fitted.width = target.width;
        fitted.height = target.height;
    }
    return fitted;
}

}  // namespace slideshow
