#pragma once
// The size of a show before its pictures are read, from the sizes of its files, so that a show
// that can't fit is refused before the heavy work.

#include <cstdint>
#include <vector>

#include "authoring/picture_preparation.h"
#include "slide_loading.h"

namespace slideshow {

// The 32-bit Windows player reads the whole package into its 2 GB address space, beside its
// own code and the decoded pictures; a package over 1 GiB may not load there.
inline constexpr std::uint64_t playerPackageLimit = std::uint64_t{1} << 30;

struct ShowEstimate {
    std::uint64_t least = 0;   // the package is at least this big
    std::uint64_t likely = 0;  // and probably about this big
};

// Kept pictures count their whole file; fitted ones count nothing toward least (a fitted
// picture can be very small) and a typical fitted size toward likely.
ShowEstimate estimateShow(const std::vector<SlideInput>& slides, const PictureSettings& settings);

}  // namespace slideshow
