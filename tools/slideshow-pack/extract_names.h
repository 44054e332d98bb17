#pragma once
// File names for extracting a package. Names inside a package are outside input: only a plain
// file name is used as it is; anything else, or a name already taken, gets a made-up name.

#include <set>
#include <string>
#include <string_view>

namespace slideshow {

struct ExtractNames {
    std::string picture;
    std::string caption;  // NAME.txt
    std::string clip;     // NAME.mp1, .mp2 or .mp3
    bool madeUp = false;  // the package's name could not be used
};

class ExtractNaming {
public:
    ExtractNames namesFor(std::size_t row, std::string_view name, std::string_view clipExtension);
    // Keeps a file name of the folder from being given to a slide.
    void reserve(std::string name) { used_.insert(std::move(name)); }

private:
    ExtractNames derived(std::string picture, std::string_view clipExtension) const;
    bool free(const ExtractNames& names) const;

    std::set<std::string> used_;
};

// A single path component that can't reach outside the folder it is written in.
bool isPlainFileName(std::string_view name);

}  // namespace slideshow
