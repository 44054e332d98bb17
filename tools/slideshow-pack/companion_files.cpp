/*
 * Finds the caption and clip files beside a picture by matching its name against the file names of
 * its folder, which are read once and kept in listings_ for the folder's other pictures.
 */
#include "companion_files.h"

#include "file_layer.h"
#include "show/folder_pictures.h"

namespace slideshow {

namespace fs = std::filesystem;

const std::vector<std::string>& CompanionFinder::listing(const fs::path& folder) {
    const auto found = listings_.find(folder);
    if (found != listings_.end()) return found->second;
    FolderListing entries;
    std::error_code code;
    // A bare file name has an empty parent path, so "." is listed in its place. An error ends the
    // loop, and what was read until then is kept.
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, code), end;
         !code && it != end; it.increment(code)) {
        std::error_code typeCode;
        entries.push_back({pathText(it->path().filename()), it->is_directory(typeCode)});
    }
    // Adding to a std::map moves no existing entry, so references returned earlier stay valid.
    return listings_.emplace(folder, sortFolder(entries).files).first->second;
}

Companions CompanionFinder::find(const fs::path& picture) {
    const fs::path folder = picture.parent_path();
    const CompanionNames names = companionNames(pathText(picture.filename()), listing(folder));
    Companions companions;
    for (const std::string& name : names.captions) {
        companions.captions.push_back(folder / pathFromText(name));
    }
    for (const std::string& name : names.clips) {
        companions.clips.push_back(folder / pathFromText(name));
    }
    return companions;
}

}  // namespace slideshow
