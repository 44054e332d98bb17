/*
 * Matches captions and clips to a picture by name within its folder's listing, which is read from
 * disk at the first picture there and then kept, so files added later are not seen.
 */
#include "companion_files.h"

#include <algorithm>

#include "natural_order.h"

namespace slideshow {

namespace fs = std::filesystem;

namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

const std::vector<std::string>& CompanionFinder::listing(const fs::path& folder) {
    const auto found = listings_.find(folder);
    if (found != listings_.end()) return found->second;
    std::vector<std::string> names;
    std::error_code code;
    // A bare file name has an empty folder, read as the current one; an unreadable folder yields
    // an empty or partial list, without an error.
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, code), end;
         !code && it != end; it.increment(code)) {
        std::error_code typeCode;
        if (!it->is_directory(typeCode)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(), naturalLess);
    return listings_.emplace(folder, std::move(names)).first->second;
}

Companions CompanionFinder::find(const fs::path& picture) {
    const fs::path folder = picture.parent_path();
    const std::string stem = picture.stem().string();
    Companions companions;
    for (const std::string& name : listing(folder)) {
        // With a.jpg the stem is a, so ab.txt gets past this line but leaves b.txt, which matches
        // no extension.
        if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0) continue;
        const std::string extension = lowered(name.substr(stem.size()));
        if (extension == ".txt") {
            companions.captions.push_back(folder / name);
        } else if (extension == ".mp3" || extension == ".mp2" || extension == ".mp1") {
            companions.clips.push_back(folder / name);
        }
    }
    return companions;
}

}  // namespace slideshow
