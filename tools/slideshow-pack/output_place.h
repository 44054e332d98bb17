#pragma once
// What checkOutputPlace and writeFileReplacing ask the system about the place of an output,
// one implementation per system (output_place_posix.cpp, output_place_win32.cpp), and the
// words both use for it (output_place.cpp).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace slideshow {

enum class EntryKind { missing, folder, file, readOnlyFile, other };
// What path names now, through links: a read-only file is one the user can't write to.
EntryKind entryKind(const std::filesystem::path& path);

struct FolderState {
    std::string lookError;   // why the folder can't be looked at; "" when it can
    bool isFolder = false;
    std::string makeError;   // why no file can be made in it; "" when one can
};
FolderState folderState(const std::filesystem::path& folder);

// The bytes the user may still write on the folder's file system; none when unknown.
std::optional<std::uint64_t> freeSpace(const std::filesystem::path& folder);

// The folder an output at path goes into ("." for a bare name).
std::filesystem::path outputFolder(const std::filesystem::path& path);

std::string readOnlyRefusal(const std::filesystem::path& path);

}  // namespace slideshow
