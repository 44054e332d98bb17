#include "picture_discovery.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

#include "show/folder_pictures.h"
#include "package_file.h"

namespace slideshow {

namespace fs = std::filesystem;

namespace {

struct FolderWalk {
    bool recursive;
    std::vector<fs::path>& pictures;
    std::vector<std::string>& notes;
    std::set<std::pair<dev_t, ino_t>> visited;  // a link back up the tree is walked once
    std::size_t foldersLeftOut = 0;
};

std::string someNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < 3; ++i) {
        text += (i == 0 ? "" : ", ") + printable(names[i]);
    }
    return names.size() > 3 ? text + ", ..." : text;
}

// Returns an error, or "".
std::string walkFolder(const fs::path& folder, FolderWalk& walk) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0 &&
        !walk.visited.insert({status.st_dev, status.st_ino}).second) {
        return {};
    }
    FolderListing entries;
    std::error_code code;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        std::error_code typeCode;
        entries.push_back({it->path().filename().string(), it->is_directory(typeCode)});
    }
    if (code) {
        return folder.string() + ": " + code.message();
    }
    const FolderPictures sorted = sortFolder(entries);
    const std::vector<std::string>& hidden = sorted.hidden;
    const std::vector<std::string>& folders = sorted.folders;
    if (!hidden.empty()) {
        walk.notes.push_back(folder.string() + ": left out " + std::to_string(hidden.size()) +
                             " hidden " + (hidden.size() == 1 ? "entry" : "entries") + " (" +
                             someNames(hidden) + ")");
    }
    for (const std::string& picture : sorted.pictures) walk.pictures.push_back(folder / picture);
    if (!walk.recursive) {
        walk.foldersLeftOut += folders.size();
        if (!folders.empty()) {
            walk.notes.push_back(folder.string() + ": left out " + std::to_string(folders.size()) +
                                 (folders.size() == 1
                                      ? " sub-folder (--recursive takes it in)"
                                      : " sub-folders (--recursive takes them in)"));
        }
        return {};
    }
    for (const std::string& inner : folders) {
        if (std::string error = walkFolder(folder / inner, walk); !error.empty()) return error;
    }
    return {};
}

}  // namespace

Discovery discoverPictures(const std::vector<std::string>& inputs, bool recursive) {
    Discovery discovery;
    for (const std::string& input : inputs) {
        std::error_code code;
        const fs::file_status status = fs::status(input, code);
        if (!fs::exists(status)) {
            discovery.errors.push_back(input + ": no such file or folder");
            continue;
        }
        std::vector<fs::path> pictures;
        if (!fs::is_directory(status)) {
            pictures.emplace_back(input);
            discovery.groups.push_back(std::move(pictures));
            continue;
        }
        FolderWalk walk{recursive, pictures, discovery.notes, {}};
        if (std::string error = walkFolder(input, walk); !error.empty()) {
            discovery.errors.push_back(error);
        } else if (pictures.empty()) {
            discovery.errors.push_back(
                input + ": the folder holds no .jpg or .jpeg pictures" +
                (walk.foldersLeftOut > 0 ? " of its own (--recursive takes in its sub-folders)"
                                         : ""));
        }
        discovery.groups.push_back(std::move(pictures));
    }
    return discovery;
}

}  // namespace slideshow
