// An output's place as Windows tells it, through wide paths.

#include "output_place.h"

#include <windows.h>

#include <random>
#include <string>

#include "win32_attributes.h"
#include "win32_handle.h"
#include "win32_text.h"

namespace slideshow {

EntryKind entryKind(const std::filesystem::path& path) {
    const DWORD attributes = fileAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::missing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::folder;
    if (attributes & FILE_ATTRIBUTE_READONLY) return EntryKind::readOnlyFile;
    return EntryKind::file;
}

FolderState folderState(const std::filesystem::path& folder) {
    FolderState state;
    const DWORD attributes = fileAttributes(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        state.lookError = win32ErrorText(GetLastError());
        return state;
    }
    state.isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!state.isFolder) return state;
    // A folder's read-only mark does not say whether files can be made in it (its access
    // rules do), so a hidden file that goes when its handle closes is made to find out.
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path probe =
            folder / (L".slideshow-pack-" + std::to_wstring(entropy()) + L".tmp");
        const Win32Handle file(CreateFileW(
            probe.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
            nullptr));
        if (file.valid()) return state;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS) {
            state.makeError = win32ErrorText(error);
            return state;
        }
    }
    return state;
}

std::optional<std::uint64_t> freeSpace(const std::filesystem::path& folder) {
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr)) return std::nullopt;
    return available.QuadPart;
}

}  // namespace slideshow
