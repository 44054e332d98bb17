#pragma once
// What create stores for a picture file: the file itself, or the picture fitted to the show.

#include <cstdint>
#include <string>
#include <vector>

#include "show_options.h"

namespace slideshow {

struct PictureSettings {
    SlideArea fitArea{800, 600};
    int quality = 90;
    bool keepPictures = false;
};

struct PreparedPicture {
    std::vector<std::uint8_t> bytes;    // what goes into the package, when error is empty
    std::string error;                  // why the picture can't be used
    std::vector<std::string> warnings;  // it is used, but not all of it may show
    std::vector<std::string> notes;     // worth knowing, nothing wrong
};

class MemoryBudget;

// Decoding takes a share of budget (when given) for as long as the picture's pixels live.
// A fitted picture's colour profile is applied: it is stored in sRGB. A picture stored as it
// is keeps its profile.
PreparedPicture preparePicture(std::vector<std::uint8_t> file, const PictureSettings& settings,
                               MemoryBudget* budget = nullptr);

}  // namespace slideshow
