#pragma once
// What a new show stores for a picture file: the file itself, or the picture fitted to the
// show (turned upright, in RGB or grey, scaled down with the Lanczos filter, baseline JPEG).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace slideshow {

class DecodeBudget;

// The largest picture a slide stores unfitted; larger ones are scaled down to fit it.
struct SlideArea {
    std::int32_t width;
    std::int32_t height;
};

// Turns the decoded pixels (blue, green, red, unused; grey: blue = green = red) of the picture
// file jpeg into sRGB by the colour profile it carries, in place. Returns a note when the file
// carries a profile that can't be applied, else "".
using ColourConversion = std::string (*)(std::span<const std::uint8_t> jpeg,
                                         std::uint8_t* pixels, std::int32_t width,
                                         std::int32_t height, bool grey);

struct PictureSettings {
    SlideArea fitArea{800, 600};
    int quality = 90;
    bool keepPictures = false;
    // Applied to every fitted picture; none: fitted pictures keep their stored colours.
    ColourConversion toSrgb = nullptr;
};

struct PreparedPicture {
    std::vector<std::uint8_t> bytes;    // what goes into the package, when error is empty
    std::string error;                  // why the picture can't be used
    std::vector<std::string> warnings;  // it is used, but not all of it may show
    std::vector<std::string> notes;     // worth knowing, nothing wrong
};

// Decoding takes a share of budget (when given) for as long as the picture's pixels live.
// A picture stored as it is keeps its colour profile.
PreparedPicture preparePicture(std::vector<std::uint8_t> file, const PictureSettings& settings,
                               DecodeBudget* budget = nullptr);

}  // namespace slideshow
