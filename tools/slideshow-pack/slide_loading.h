#pragma once
// Loading one slide for create: its picture (checked, and fitted unless kept), its caption and
// its clip (checked), with every problem found rather than only the first.

#include <filesystem>
#include <string>
#include <vector>

#include "companion_files.h"
#include "authoring/picture_preparation.h"
#include "show/package_writer.h"

namespace slideshow {

struct SlideInput {
    std::filesystem::path picture;
    Companions companions;
};

struct LoadedSlide {
    PackageSlide slide;
    std::vector<std::string> errors;    // each names its file; any error leaves the slide out
    // A caption or clip that can't be used: the slide is kept without it when bad inputs are
    // left out (--skip-bad), and counts as bad otherwise. Each names its file.
    std::vector<std::string> companionErrors;
    std::vector<std::string> warnings;  // each names its file
    std::vector<std::string> notes;     // worth knowing, nothing wrong; each names its file
};

class DecodeBudget;

// The picture's decoding takes a share of budget, when given (see preparePicture).
LoadedSlide loadSlide(const SlideInput& input, const PictureSettings& settings,
                      DecodeBudget* budget = nullptr);

}  // namespace slideshow
