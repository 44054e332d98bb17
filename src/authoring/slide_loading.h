#pragma once
// Loading one slide of a new show: its picture (checked, and fitted unless kept), its caption
// and its clip (checked), with every problem found rather than only the first. The files are
// named as messages name them; a reader gives their bytes.

#include <functional>
#include <string>
#include <vector>

#include "authoring/picture_preparation.h"
#include "show/package_writer.h"

namespace slideshow {

class DecodeBudget;

// A picture and the captions and clips beside it (more than one of either is an error).
struct SlideFiles {
    std::string picture;
    std::vector<std::string> captions;
    std::vector<std::string> clips;
};

struct SlideFileRead {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty when the file was read; else a message naming it
};
using SlideFileReader = std::function<SlideFileRead(const std::string& name)>;

struct LoadedSlide {
    PackageSlide slide;
    std::vector<std::string> errors;    // each names its file; any error leaves the slide out
    // A caption or clip that can't be used: the slide is kept without it when bad inputs are
    // left out (--skip-bad), and counts as bad otherwise. Each names its file.
    std::vector<std::string> companionErrors;
    std::vector<std::string> warnings;  // each names its file
    std::vector<std::string> notes;     // worth knowing, nothing wrong; each names its file
};

// The slide named slideName (its stored name). The picture's decoding takes a share of
// budget, when given (see preparePicture).
LoadedSlide loadSlide(const SlideFiles& files, std::string slideName,
                      const PictureSettings& settings, const SlideFileReader& read,
                      DecodeBudget* budget = nullptr);

}  // namespace slideshow
