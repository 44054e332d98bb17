/*
 * Turns the names stored in a package into file names for its slides. Each slide takes a picture,
 * a caption and a clip name sharing one stem, and the three are accepted or refused as a group.
 * Names handed out or reserved collect in one set, so reservations have to come before the first
 * slide is named.
 */
#include "extract_names.h"

#include <algorithm>
#include <cctype>

#include "file_layer.h"

namespace slideshow {

namespace {

// Leaves room for the companions' extensions within the usual 255-byte name limit.
constexpr std::size_t maxNameLength = 200;

bool endsWithJpegExtension(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.ends_with(".jpg") || lower.ends_with(".jpeg");
}

}  // namespace

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > maxNameLength) {
        return false;
    }
    return systemTakesName(name) && std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
    });
}

// "a.JPG" stays as it is and gives "a.txt"; "a.png" becomes "a.png.jpg" and "a.png.txt". The
// extension is ensured first, so rfind always finds a dot.
ExtractNames ExtractNaming::derived(std::string picture, std::string_view clipExtension) const {
    if (!endsWithJpegExtension(picture)) {
        picture += ".jpg";
    }
    const std::string stem = picture.substr(0, picture.rfind('.'));
    return ExtractNames{picture, stem + ".txt", stem + std::string(clipExtension), false};
}

bool ExtractNaming::free(const ExtractNames& names) const {
    return names.picture != names.caption && !used_.contains(names.picture) &&
           !used_.contains(names.caption) && !used_.contains(names.clip);
}

ExtractNames ExtractNaming::namesFor(std::size_t row, std::string_view name,
                                     std::string_view clipExtension) {
    ExtractNames names;
    const bool plain = isPlainFileName(name);
    if (plain) {
        names = derived(std::string(name), clipExtension);
    }
    if (!plain || !free(names)) {
        const std::string base = "slide-" + std::to_string(row);
        names = derived(base + ".jpg", clipExtension);
        // Row 3 tries "slide-3.jpg", then "slide-3-2.jpg", "slide-3-3.jpg" and so on, as a package
        // may itself hold a name of this form.
        for (int copy = 2; !free(names); ++copy) {
            names = derived(base + "-" + std::to_string(copy) + ".jpg", clipExtension);
        }
        names.madeUp = true;
    }
    // All three names are taken even when the slide has no caption or clip.
    used_.insert(names.picture);
    used_.insert(names.caption);
    used_.insert(names.clip);
    return names;
}

}  // namespace slideshow
