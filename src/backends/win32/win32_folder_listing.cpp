/*
 * Lists the direct entries of one folder by a wildcard search, without going into subfolders.
 * Names are added in the order the system returns them, unsorted.
 */
#include "backends/win32/win32_folder_listing.h"

#include <windows.h>

#include <string>

#include "backends/win32/wide_text.h"
#include "backends/win32/win32_file_bytes.h"

namespace slideshow::win32 {

namespace {

// A search handle is closed with FindClose, not CloseHandle, so it has an owner class of its own.
class FindHandle {
public:
    explicit FindHandle(HANDLE handle) : handle_(handle) {}
    ~FindHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

FileOpenResult listFolderEntries(std::string_view path, FolderListing& entries) {
    entries.clear();
    std::wstring pattern = wideFromUtf8(path);
    if (pattern.empty()) return FileOpenResult::NotFound;
    pattern = extendedLengthPath(pattern);
    if (pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    const FindHandle search(FindFirstFileW(pattern.c_str(), &found));
    if (search.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_ACCESS_DENIED) return FileOpenResult::AccessDenied;
        if (error == ERROR_FILE_NOT_FOUND) return FileOpenResult::Opened;  // an empty drive
        return FileOpenResult::NotFound;
    }
    do {
        const std::wstring name = found.cFileName;
        // In a do loop, continue jumps to the condition, so the search still moves on.
        if (name == L"." || name == L"..") continue;
        const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entries.push_back({utf8FromWide(name), isFolder});
    } while (FindNextFileW(search.get(), &found));
    // FindNextFileW also returns false on a failure; only this code means the end was reached.
    // Entries found before a failure stay in the list.
    if (GetLastError() != ERROR_NO_MORE_FILES) return FileOpenResult::ReadFailed;
    return FileOpenResult::Opened;
}

}  // namespace slideshow::win32
