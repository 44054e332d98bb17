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
};

PreparedPicture preparePicture(std::vector<std::uint8_t> file, const PictureSettings& settings);

}  // namespace slideshow
