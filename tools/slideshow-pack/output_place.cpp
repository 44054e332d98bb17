// Checking an output's place before the work that makes it, the same on every system.

#include "output_place.h"

#include "file_io.h"
#include "file_layer.h"

namespace slideshow {

std::filesystem::path outputFolder(const std::filesystem::path& path) {
    // A bare "show.pkg" has an empty parent, which the system calls would not take as the current
    // folder.
    const std::filesystem::path parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

std::string readOnlyRefusal(const std::filesystem::path& path) {
    return pathText(path) + ": the file is read-only; not replaced (--force replaces it)";
}

// Returns "" when nothing stands in the way. It holds nothing open, so the place can still change
// before the output is written.
std::string checkOutputPlace(const std::filesystem::path& path, std::uint64_t bytes,
                             bool force) {
    const std::filesystem::path folder = outputFolder(path);
    const std::string shown = pathText(path), folderShown = pathText(folder);
    const FolderState state = folderState(folder);
    // Asked first, because isFolder also stays false when the look itself failed and would give
    // the wrong reason.
    if (!state.lookError.empty()) {
        return shown + ": the folder " + folderShown + " can't be used: " + state.lookError;
    }
    if (!state.isFolder) return shown + ": " + folderShown + " is not a folder";
    if (!state.makeError.empty()) {
        return shown + ": can't write in the folder " + folderShown + ": " + state.makeError;
    }
    const EntryKind target = entryKind(path);
    if (target == EntryKind::folder) return shown + ": is a folder";
    // Force lifts this refusal only; a folder at the path is refused either way.
    if (target == EntryKind::readOnlyFile && !force) return readOnlyRefusal(path);
    // Unknown free space refuses nothing. An exact fit passes: 1000 bytes free take an output of
    // 1000, while 999 do not.
    if (const std::optional<std::uint64_t> free = freeSpace(folder); free && *free < bytes) {
        return shown + ": the folder " + folderShown + " has " + std::to_string(*free) +
               " bytes free, and the output needs about " + std::to_string(bytes);
    }
    return {};
}

}  // namespace slideshow
