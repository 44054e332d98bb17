#include "authoring/picture_preparation.h"

#include <algorithm>
#include <cmath>

#include "authoring/content_checks.h"
#include "authoring/decode_budget.h"
#include "authoring/decode_memory.h"
#include "picture/jpeg_decoder.h"
#include "picture/jpeg_encoder.h"
#include "picture/picture_resampler.h"

namespace slideshow {

namespace {

struct Size {
    std::int32_t width;
    std::int32_t height;
};

// The shown size scaled down, keeping its proportions, until it fits the area.
Size fittedSize(Size shown, SlideArea area) {
    const double scale = std::min({1.0, static_cast<double>(area.width) / shown.width,
                                   static_cast<double>(area.height) / shown.height});
    return {std::clamp<std::int32_t>(static_cast<std::int32_t>(std::lround(shown.width * scale)), 1,
                                     shown.width),
            std::clamp<std::int32_t>(static_cast<std::int32_t>(std::lround(shown.height * scale)),
                                     1, shown.height)};
}

// Stored as it is only when the player would show it as the show needs it: upright, in a
// colour space it shows, no larger than the area.
bool needsFitting(const JpegDecodeResult& header, SlideArea area) {
    return header.width > area.width || header.height > area.height || header.orientation != 1 ||
           header.colourSpace == JpegColourSpace::cmyk ||
           header.colourSpace == JpegColourSpace::ycck;
}

std::vector<std::uint8_t> encodePixels(const std::uint8_t* pixels, Size size, bool grey,
                                       int quality) {
    const JpegDescription description{.width = size.width,
                                      .height = size.height,
                                      .kind = grey ? JpegKind::Grey : JpegKind::Colour,
                                      .progressive = false,
                                      .quality = quality};
    const std::size_t stride = static_cast<std::size_t>(size.width) * bytesPerPixel;
    return encodeJpeg(description, [&](int x, int y, std::uint8_t* samples) {
        const std::uint8_t* pixel =
            pixels + y * stride + static_cast<std::size_t>(x) * bytesPerPixel;
        if (grey) {
            samples[0] = pixel[0];
        } else {
            samples[0] = pixel[2];  // pixels are blue, green, red
            samples[1] = pixel[1];
            samples[2] = pixel[0];
        }
    });
}

// The eighths of its size the library decodes a picture at for the target (see chooseScale).
std::int64_t decodedEighths(Size shown, Size target) {
    if (target.width * std::int64_t{2} > shown.width ||
        target.height * std::int64_t{2} > shown.height) {
        return 8;
    }
    for (std::int64_t eighths = 1; eighths <= 4; ++eighths) {
        if ((shown.width * eighths + 7) / 8 >= target.width &&
            (shown.height * eighths + 7) / 8 >= target.height) {
            return eighths;
        }
    }
    return 8;
}

}  // namespace

PreparedPicture preparePicture(std::vector<std::uint8_t> file, const PictureSettings& settings,
                               DecodeBudget* budget) {
    PreparedPicture prepared;
    if (file.size() > std::size_t{INT32_MAX}) {
        prepared.error = "JPEG picture too large";
        return prepared;
    }
    const auto length = static_cast<std::int32_t>(file.size());
    // Big photos are fitted: the pixel limit is on what they are decoded to, reduced.
    const JpegDecodeResult header =
        decodeJpeg(file.data(), length, {.headerOnly = true, .limitDecodedSize = true});
    if (header.failure != JpegFailure::none || settings.keepPictures ||
        !needsFitting(header, settings.fitArea)) {
        const BudgetShare share(budget,
                                decodeMemory(file, header, header.width, header.height));
        const PictureCheck check = checkPicture(file);
        prepared.error = check.error;
        prepared.warnings = check.warnings;
        prepared.bytes = std::move(file);
        return prepared;
    }

    const Size fitted = fittedSize({header.width, header.height}, settings.fitArea);
    // The library reduces a picture (by eighths, down to half its size or less) only when asked
    // for at most half of it. Asking for twice the fitted size, within that, leaves the last
    // halving to the Lanczos filter: on a detailed photo that comes 1 to 4 dB closer to a
    // resize of the whole picture than the smallest reduction that covers the fitted size.
    auto reduced = [](std::int32_t fitted, std::int32_t shown) {
        return std::max(fitted, std::min(2 * fitted, shown / 2));
    };
    const Size target{reduced(fitted.width, header.width), reduced(fitted.height, header.height)};
    const std::int64_t eighths = decodedEighths({header.width, header.height}, target);
    const BudgetShare share(
        budget, decodeMemory(file, header, (header.width * eighths + 7) / 8,
                             (header.height * eighths + 7) / 8) +
                    std::uint64_t{4} * static_cast<std::uint64_t>(fitted.width) * fitted.height);
    JpegDecodeResult decoded = decodeJpeg(file.data(), length,
                                          {.targetWidth = target.width,
                                           .targetHeight = target.height,
                                           .limitDecodedSize = true});
    const PictureCheck check = reviewDecode(decoded);
    prepared.error = check.error;
    prepared.warnings = check.warnings;
    if (!prepared.error.empty()) return prepared;

    const bool grey = decoded.components == 1;
    if (settings.toSrgb != nullptr) {
        std::string note =
            settings.toSrgb(file, decoded.pixels.get(), decoded.width, decoded.height, grey);
        if (!note.empty()) prepared.notes.push_back(std::move(note));
    }

    PixelBuffer resampled;
    const std::uint8_t* pixels = decoded.pixels.get();
    if (decoded.width != fitted.width || decoded.height != fitted.height) {
        resampled =
            resamplePixels(pixels, decoded.width, decoded.height, fitted.width, fitted.height);
        if (!resampled) {
            prepared.error = "not enough memory to fit the picture";
            return prepared;
        }
        pixels = resampled.get();
    }
    prepared.bytes = encodePixels(pixels, fitted, grey, settings.quality);
    if (prepared.bytes.empty()) prepared.error = "the fitted picture could not be encoded";
    return prepared;
}

}  // namespace slideshow
