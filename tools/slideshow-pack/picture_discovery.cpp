/*
 * Turns each input that exists into one group of picture paths. Files are taken directly; a folder
 * is listed, sorted by sortFolder and, when recursive, walked down through its sub-folders. One
 * FolderWalk per input folder carries the results and the visited folders through that recursion,
 * so a folder given twice yields its pictures twice. A missing input adds an error and no group,
 * while a failed or empty folder adds an error and still a group.
 */
#include "picture_discovery.h"

#include <algorithm>
#include <set>
#include <utility>

#include "file_layer.h"
#include "package_file.h"
#include "show/folder_pictures.h"
#include "show/natural_order.h"

namespace slideshow {

namespace fs = std::filesystem;

namespace {

// State shared by all levels of one walk. pictures and notes refer to the caller's vectors, which
// must outlive it.
struct FolderWalk {
    bool recursive;
    fs::path root;  // the folder given, resolved: links that lead out of it are not followed
    std::vector<fs::path>& pictures;
    std::vector<std::string>& notes;
    std::set<FileIdentity> visited;  // a link back up the tree is walked once
    std::size_t foldersLeftOut = 0;
};

// At most three names: a, b, c and d give "a, b, c, ...", while exactly three get no dots.
std::string someNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < 3; ++i) {
        text += (i == 0 ? "" : ", ") + printable(names[i]);
    }
    return names.size() > 3 ? text + ", ..." : text;
}

// Whether the folder a link names lies inside root (both resolved).
bool leadsInside(const fs::path& link, const fs::path& root) {
    // Compares whole path components, not characters: for root /a/b, both /a/b and /a/b/c are
    // inside, but /a/bc is not. A link that can't be resolved counts as leading out.
    std::error_code code;
    const fs::path target = fs::canonical(link, code);
    if (code) return false;
    const auto [rootEnd, targetAt] = std::mismatch(root.begin(), root.end(), target.begin(),
                                                   target.end());
    return rootEnd == root.end();
}

// Returns an error, or "".
std::string walkFolder(const fs::path& folder, FolderWalk& walk) {
    // A folder seen before adds nothing and is no error, which is what ends a cycle of links. One
    // whose identity can't be had is walked anyway.
    if (const auto identity = fileIdentity(folder);
        identity && !walk.visited.insert(*identity).second) {
        return {};
    }
    FolderListing entries;
    std::vector<std::string> outward;
    std::error_code code;
    // A listing that fails part way ends the loop through code and fails the folder below.
    // typeCode is separate, so an entry whose type can't be read doesn't stop the listing.
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        std::error_code typeCode;
        const std::string name = pathText(it->path().filename());
        const bool isFolder = it->is_directory(typeCode);
        // is_directory follows links, so a linked folder needs the is_symlink test to be told
        // apart. Hidden names skip this check and are reported as hidden; without recursion no
        // link is followed, so none needs it.
        if (isFolder && walk.recursive && !isHiddenName(name) && it->is_symlink(typeCode) &&
            !leadsInside(it->path(), walk.root)) {
            outward.push_back(name);
            continue;
        }
        entries.push_back({name, isFolder});
    }
    if (code) {
        return pathText(folder) + ": " + code.message();
    }
    const FolderPictures sorted = sortFolder(entries);
    const std::vector<std::string>& hidden = sorted.hidden;
    const std::vector<std::string>& folders = sorted.folders;
    if (!hidden.empty()) {
        walk.notes.push_back(pathText(folder) + ": left out " + std::to_string(hidden.size()) +
                             " hidden " + (hidden.size() == 1 ? "entry" : "entries") + " (" +
                             someNames(hidden) + ")");
    }
    // Directory iteration has no set order; sorting keeps the note the same from run to run.
    std::sort(outward.begin(), outward.end(), naturalLess);
    if (!outward.empty()) {
        walk.notes.push_back(pathText(folder) + ": left out " + std::to_string(outward.size()) +
                             (outward.size() == 1 ? " folder link" : " folder links") +
                             " leading out of " + pathText(walk.root) + " (" +
                             someNames(outward) + ")");
    }
    for (const std::string& picture : sorted.pictures) {
        walk.pictures.push_back(folder / pathFromText(picture));
    }
    if (!walk.recursive) {
        walk.foldersLeftOut += folders.size();
        if (!folders.empty()) {
            walk.notes.push_back(pathText(folder) + ": left out " + std::to_string(folders.size()) +
                                 (folders.size() == 1
                                      ? " sub-folder (--recursive takes it in)"
                                      : " sub-folders (--recursive takes them in)"));
        }
        return {};
    }
    // The first error below stops the whole walk; pictures found until then stay in the list.
    for (const std::string& inner : folders) {
        std::string error = walkFolder(folder / pathFromText(inner), walk);
        if (!error.empty()) return error;
    }
    return {};
}

}  // namespace

Discovery discoverPictures(const std::vector<std::string>& inputs, bool recursive) {
    Discovery discovery;
    for (const std::string& input : inputs) {
        std::error_code code;
        const fs::path inputPath = pathFromText(input);
        const fs::file_status status = fs::status(inputPath, code);
        if (!fs::exists(status)) {
            discovery.errors.push_back(input + ": no such file or folder");
            continue;
        }
        std::vector<fs::path> pictures;
        // A named file is taken whatever its extension; only a folder's entries are sorted by
        // kind.
        if (!fs::is_directory(status)) {
            pictures.push_back(inputPath);
            discovery.groups.push_back(std::move(pictures));
            continue;
        }
        std::error_code rootCode;
        fs::path root = fs::canonical(inputPath, rootCode);
        if (rootCode) root = fs::absolute(inputPath, rootCode);
        // The walk starts from inputPath, not root, so that paths and notes keep the user's
        // spelling; root serves to judge links and to name the folder they leave.
        FolderWalk walk{recursive, root, pictures, discovery.notes, {}};
        if (std::string error = walkFolder(inputPath, walk); !error.empty()) {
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
