// Whole-file reading and writing on Windows, through wide paths.

#include "file_io.h"

#include <windows.h>

#include <algorithm>

#include "file_layer.h"
#include "output_place.h"
#include "partial_file.h"
#include "win32_attributes.h"
#include "win32_handle.h"
#include "win32_text.h"

namespace slideshow {

namespace {

std::string failure(const std::filesystem::path& path, DWORD error) {
    return pathText(path) + ": " + win32ErrorText(error);
}

// Opens a regular file for reading; a folder, a device or a pipe is refused with why.
Win32Handle openRegular(const std::filesystem::path& path, std::string& error) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = pathText(path) + ": is a folder, not a file";
        return Win32Handle(INVALID_HANDLE_VALUE);
    }
    Win32Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        error = failure(path, GetLastError());
    } else if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        error = pathText(path) + ": is not a regular file (a device, FIFO or socket)";
        return Win32Handle(INVALID_HANDLE_VALUE);
    }
    return file;
}

// Reads up to count bytes; false on a failed read.
bool readUpTo(HANDLE file, std::uint8_t* into, std::size_t count, std::size_t& done) {
    done = 0;
    while (done < count) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - done, 1 << 24));
        DWORD got = 0;
        if (!ReadFile(file, into + done, chunk, &got, nullptr)) return false;
        if (got == 0) break;
        done += got;
    }
    return true;
}

// The attributes a replaced file passes on to the new one.
constexpr DWORD keptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                 FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                 FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

}  // namespace

FileRead readFile(const std::filesystem::path& path, std::uint64_t maxSize) {
    std::string error;
    const Win32Handle file = openRegular(path, error);
    if (!file.valid()) return {{}, error};
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file.get(), &length)) return {{}, failure(path, GetLastError())};
    const auto size = static_cast<std::uint64_t>(length.QuadPart);
    if (size > maxSize) {
        return {{}, pathText(path) + ": is " + std::to_string(size) + " bytes, over the limit of " +
                        std::to_string(maxSize) + " bytes"};
    }
    FileRead result;
    result.bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    if (!readUpTo(file.get(), result.bytes.data(), result.bytes.size(), done)) {
        return {{}, failure(path, GetLastError())};
    }
    if (done < result.bytes.size()) {
        return {{}, pathText(path) + ": the file got shorter while it was read"};
    }
    return result;
}

std::vector<std::uint8_t> readFileHead(const std::filesystem::path& path, std::size_t count) {
    std::string error;
    const Win32Handle file = openRegular(path, error);
    if (!file.valid()) return {};
    std::vector<std::uint8_t> bytes(count);
    std::size_t done = 0;
    readUpTo(file.get(), bytes.data(), count, done);
    bytes.resize(done);
    return bytes;
}

std::string writeFileReplacing(const std::filesystem::path& path,
                               std::span<const std::uint8_t> bytes, bool force) {
    // A file that is replaced keeps its attributes (read-only, hidden, system, archive).
    const EntryKind existing = entryKind(path);
    if (existing == EntryKind::readOnlyFile && !force) return readOnlyRefusal(path);
    const bool replacing = existing == EntryKind::file || existing == EntryKind::readOnlyFile;
    const DWORD kept = replacing ? fileAttributes(path) & keptAttributes : 0;
    // A new file beside it, then a rename over it: a link at path is replaced, not followed.
    PartialFile temporary(path);
    if (!temporary.valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS) {
            return pathText(path) + ": no free temporary name beside it";
        }
        return failure(path, error);
    }
    bool ok = writeAll(temporary.native(), bytes) && FlushFileBuffers(temporary.native());
    DWORD error = GetLastError();
    if (!temporary.close() && ok) {
        ok = false;
        error = GetLastError();
    }
    if (ok && replacing &&
        !SetFileAttributesW(temporary.name().c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL)) {
        ok = false;
        error = GetLastError();
    }
    // A rename can't replace a read-only entry: with force its mark goes first, and comes back
    // when the rename fails.
    const DWORD own = GetFileAttributesW(path.c_str());
    const bool unmarked = ok && own != INVALID_FILE_ATTRIBUTES &&
                          (own & FILE_ATTRIBUTE_READONLY) &&
                          SetFileAttributesW(path.c_str(), own & ~FILE_ATTRIBUTE_READONLY);
    if (ok && !temporary.commit(path)) {
        ok = false;
        error = GetLastError();
        if (unmarked) SetFileAttributesW(path.c_str(), own);
    }
    return ok ? std::string() : failure(path, error);
}

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    const auto first = fileIdentity(a);
    return first && first == fileIdentity(b);
}

}  // namespace slideshow
