#include "picture_discovery.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

#include "natural_order.h"
#include "package_file.h"

namespace slideshow {

namespace fs = std::filesystem;

namespace {

struct FolderWalk {
    bool recursive;
    fs::path root;  // the folder given, resolved: links that lead out of it are not followed
    std::vector<fs::path>& pictures;
    std::vector<std::string>& notes;
    std::set<std::pair<dev_t, ino_t>> visited;  // a link back up the tree is walked once
    std::size_t foldersLeftOut = 0;
};

bool byName(const fs::path& a, const fs::path& b) {
    return naturalLess(a.filename().string(), b.filename().string());
}

std::string someNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < 3; ++i) {
        text += (i == 0 ? "" : ", ") + printable(names[i]);
    }
    return names.size() > 3 ? text + ", ..." : text;
}

// Whether the folder a link names lies inside root (both resolved).
bool leadsInside(const fs::path& link, const fs::path& root) {
    std::error_code code;
    const fs::path target = fs::canonical(link, code);
    if (code) return false;
    const auto [rootEnd, targetAt] = std::mismatch(root.begin(), root.end(), target.begin(),
                                                   target.end());
    return rootEnd == root.end();
}

// Returns an error, or "".
std::string walkFolder(const fs::path& folder, FolderWalk& walk) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0 &&
        !walk.visited.insert({status.st_dev, status.st_ino}).second) {
        return {};
    }
    std::vector<fs::path> pictures, folders;
    std::vector<std::string> hidden, outward;
    std::error_code code;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        std::error_code typeCode;
        if (isHiddenName(name)) {
            hidden.push_back(name);
        } else if (it->is_directory(typeCode)) {
            if (walk.recursive && it->is_symlink(typeCode) && !leadsInside(path, walk.root)) {
                outward.push_back(name);
            } else {
                folders.push_back(path);
            }
        } else if (isJpegName(path)) {
            pictures.push_back(path);
        }
    }
    if (code) {
        return folder.string() + ": " + code.message();
    }
    std::sort(hidden.begin(), hidden.end(), naturalLess);
    if (!hidden.empty()) {
        walk.notes.push_back(folder.string() + ": left out " + std::to_string(hidden.size()) +
                             " hidden " + (hidden.size() == 1 ? "entry" : "entries") + " (" +
                             someNames(hidden) + ")");
    }
    std::sort(outward.begin(), outward.end(), naturalLess);
    if (!outward.empty()) {
        walk.notes.push_back(folder.string() + ": left out " + std::to_string(outward.size()) +
                             (outward.size() == 1 ? " folder link" : " folder links") +
                             " leading out of " + walk.root.string() + " (" +
                             someNames(outward) + ")");
    }
    std::sort(pictures.begin(), pictures.end(), byName);
    walk.pictures.insert(walk.pictures.end(), pictures.begin(), pictures.end());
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
    std::sort(folders.begin(), folders.end(), byName);
    for (const fs::path& inner : folders) {
        if (std::string error = walkFolder(inner, walk); !error.empty()) return error;
    }
    return {};
}

}  // namespace

bool isHiddenName(const std::string& name) { return !name.empty() && name[0] == '.'; }

bool isJpegName(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".jpg" || extension == ".jpeg";
}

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
        std::error_code rootCode;
        fs::path root = fs::canonical(input, rootCode);
        if (rootCode) root = fs::absolute(input, rootCode);
        FolderWalk walk{recursive, root, pictures, discovery.notes, {}};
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
