#pragma once
// What `check` finds in a package: its structure, then every slide's picture and clip.
// `embed` uses the same review, so that it refuses what `check` refuses.

#include <string>
#include <vector>

#include "progress_line.h"
#include "show/show_package.h"
#include "work_sharing.h"

namespace slideshow {

struct PackageReview {
    std::vector<std::string> problems;  // each a line for the user; any problem fails check
    std::vector<std::string> warnings;  // the slide shows, but maybe not all of it
    std::vector<std::string> notes;     // worth knowing, nothing wrong
};

// strict: warnings count as problems. progress, when not null, is stepped once per slide.
// Pictures are decoded on the process's cores, as many at once as memory bytes hold.
PackageReview reviewPackage(const ShowPackage& package, bool strict,
                            ProgressLine* progress = nullptr,
                            std::uint64_t memory = defaultDecodeBudget);

}  // namespace slideshow
