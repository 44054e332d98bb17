#pragma once
// Loading one slide for create from its files on disk (see authoring/slide_loading.h).

#include <filesystem>

#include "authoring/slide_loading.h"
#include "companion_files.h"

namespace slideshow {

struct SlideInput {
    std::filesystem::path picture;
    Companions companions;
};

// The picture's decoding takes a share of budget, when given (see preparePicture).
LoadedSlide loadSlide(const SlideInput& input, const PictureSettings& settings,
                      DecodeBudget* budget = nullptr);

}  // namespace slideshow
