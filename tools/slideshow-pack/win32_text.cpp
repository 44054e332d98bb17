/*
 * Converts text between UTF-8 and UTF-16 and words Win32 errors. Each conversion calls the system
 * twice with the same input, first to learn the length and then to fill a string of exactly that
 * length.
 */
#include "win32_text.h"

namespace slideshow {

std::wstring wideText(std::string_view utf8) {
    // The system call treats a length of 0 as an error, so empty text is answered here.
    if (utf8.empty()) return {};
    // With an explicit length the input needs no terminating null, and none is counted in the
    // result.
    const int size = static_cast<int>(utf8.size());
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), count);
    return wide;
}

std::string utf8Text(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int count = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr,
                                          nullptr);
    std::string text(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), count, nullptr, nullptr);
    return text;
}

std::string win32ErrorText(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    // A name that Windows doesn't allow can't exist, so it reads as a missing file.
    case ERROR_INVALID_NAME:
        return "No such file or directory";
    case ERROR_ACCESS_DENIED:
        return "Permission denied";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "in use by another program";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "File exists";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "No space left on device";
    case ERROR_WRITE_PROTECT:
        return "Read-only file system";
    case ERROR_DIRECTORY:
        return "Not a directory";
    default:
        return "Windows error " + std::to_string(error);
    }
}

}  // namespace slideshow
