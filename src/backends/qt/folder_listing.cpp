/*
 * Lists a folder's entries, each with a flag telling whether it is a folder, and turns system
 * errors into open results. The list is emptied first; if reading fails midway, the entries found
 * so far stay in it.
 */
#include "backends/qt/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <string>

#include "backends/qt/file_bytes.h"

namespace slideshow {

namespace {

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

}  // namespace

FileOpenResult listFolderEntries(std::string_view path, FolderListing& entries) {
    entries.clear();
    const std::string name(path);
    const std::unique_ptr<DIR, FolderCloser> folder(::opendir(name.c_str()));
    if (!folder) return fileOpenResultOf(errno);
    const int fd = ::dirfd(folder.get());
    // readdir returns null both at the end and on an error; only errno tells them apart, so it
    // must be zero before each call.
    errno = 0;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string entryName = entry->d_name;
        if (entryName == "." || entryName == "..") continue;
        // A link counts as what it points to, as create takes it.
        struct stat info {};
        // An entry that can't be examined, such as a dangling link, is still listed, as no folder.
        const bool isFolder =
            ::fstatat(fd, entryName.c_str(), &info, 0) == 0 && S_ISDIR(info.st_mode);
        entries.push_back({entryName, isFolder});
        // A failed fstatat would otherwise look like a readdir error at the end.
        errno = 0;
    }
    if (errno != 0) return FileOpenResult::ReadFailed;
    return FileOpenResult::Opened;
}

}  // namespace slideshow
