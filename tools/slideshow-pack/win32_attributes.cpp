/*
 * Asks by path first and opens a handle only for a reparse point, as GetFileAttributesW reports on
 * a link itself. The open leaves out FILE_FLAG_OPEN_REPARSE_POINT, so Windows follows the link;
 * the backup flag is what lets it open folders.
 */
#include "win32_attributes.h"

#include "win32_handle.h"

namespace slideshow {

DWORD fileAttributes(const std::filesystem::path& path) {
    const DWORD own = GetFileAttributesW(path.c_str());
    if (own == INVALID_FILE_ATTRIBUTES || !(own & FILE_ATTRIBUTE_REPARSE_POINT)) return own;
    // A link: its target's, through a handle opened for no access (folders too).
    const Win32Handle target(CreateFileW(path.c_str(), 0,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                         nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!target.valid() || !GetFileInformationByHandle(target.get(), &information)) {
        return INVALID_FILE_ATTRIBUTES;
    }
    return information.dwFileAttributes;
}

}  // namespace slideshow
