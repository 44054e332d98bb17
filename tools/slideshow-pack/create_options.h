#pragma once
// The command line of `slideshow-pack create`.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "show/package_writer.h"
#include "show_options.h"

namespace slideshow {

enum class PictureOrder { name, time };

struct CreateOptions {
    std::string output;
    PackageContents contents;  // header fields; the slides come from the inputs
    std::vector<std::string> inputs;
    std::optional<SlideArea> pictureSize;  // pictures are fitted into this; unset: the slide area
    int quality = 90;
    bool keepPictures = false;
    PictureOrder order = PictureOrder::name;
    bool recursive = false;
    bool quiet = false;
    bool skipBad = false;
    bool strict = false;
    bool force = false;  // replace a read-only output
    std::uint64_t memory = std::uint64_t{512} << 20;  // bytes for pictures decoded at once
    std::optional<std::string> timesFile;  // per-slide times, read once the slides are known

    SlideArea fitArea() const {
        return pictureSize.value_or(SlideArea{contents.defaultWidth, contents.defaultHeight});
    }
};

// Returns 0 when the options were understood, else the exit status to end with (the reason
// is printed). Notes for the user, such as a title that is not UTF-8, go to warnings.
// --options FILE reads further options from FILE, one a line with its value after the first
// blank (the form extract writes).
int parseCreateOptions(int argc, char** argv, CreateOptions& options,
                       std::vector<std::string>& warnings);

}  // namespace slideshow
