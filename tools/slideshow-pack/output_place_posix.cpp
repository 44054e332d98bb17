// An output's place as POSIX tells it.

#include "output_place.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace slideshow {

EntryKind entryKind(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return EntryKind::missing;
    if (S_ISDIR(status.st_mode)) return EntryKind::folder;
    if (!S_ISREG(status.st_mode)) return EntryKind::other;
    // Marked read-only for everyone, which the superuser's access check would not tell; else
    // read-only for us, as cp would find it.
    if ((status.st_mode & 0222) == 0) return EntryKind::readOnlyFile;
    if (::access(path.c_str(), W_OK) != 0 && errno == EACCES) return EntryKind::readOnlyFile;
    return EntryKind::file;
}

FolderState folderState(const std::filesystem::path& folder) {
    FolderState state;
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        state.lookError = std::strerror(errno);
        return state;
    }
    state.isFolder = S_ISDIR(status.st_mode);
    if (state.isFolder && ::access(folder.c_str(), W_OK | X_OK) != 0) {
        state.makeError = std::strerror(errno);
    }
    return state;
}

std::optional<std::uint64_t> freeSpace(const std::filesystem::path& folder) {
    struct statvfs space {};
    if (::statvfs(folder.c_str(), &space) != 0) return std::nullopt;
    return std::uint64_t{space.f_bavail} * space.f_frsize;
}

}  // namespace slideshow
