/*
 * Opens files and maps them read-only, either whole or, for the package inside the program's own
 * executable, just the range it takes up. mapFile and mapCarriedPackage both go through
 * openForReading, which sorts out folders, devices and errors, and then mapRange, which moves the
 * open handle into the MappedBytes it makes, so the file stays open as long as the bytes are held.
 * A file that fails the head check skips the mapping and yields only its first bytes.
 */
#include "backends/win32/win32_file_bytes.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "backends/win32/wide_text.h"
#include "show/carried_package.h"
#include "show/package_head.h"

namespace slideshow::win32 {
namespace {

// Closes its handle once; it can't be copied, since a second owner would close it again.
// INVALID_HANDLE_VALUE is what CreateFileW returns on failure, so it counts as no handle, as null
// does.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (valid()) CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// A read-only view of part of a file; bytes() is the part asked for, which may start inside
// the view, since views start at a multiple of the allocation granularity.
class MappedBytes final : public FileBytes {
public:
    MappedBytes(std::unique_ptr<FileHandle> file, const void* view, std::size_t skip, std::size_t size)
        : file_(std::move(file)), view_(view), skip_(skip), size_(size) {}
    // The view is unmapped in the body, before the members, and with them the file handle, are
    // destroyed.
    ~MappedBytes() override {
        if (view_) UnmapViewOfFile(view_);
    }
    MappedBytes(const MappedBytes&) = delete;
    MappedBytes& operator=(const MappedBytes&) = delete;

    std::span<const std::uint8_t> bytes() const override {
        if (!view_) return {};
        // The part asked for starts skip_ bytes into the view; size_ does not count those bytes.
        return {static_cast<const std::uint8_t*>(view_) + skip_, size_};
    }

private:
    std::unique_ptr<FileHandle> file_;  // kept open, so that no one writes to the file
    const void* view_;                  // null for an empty file, which can't be mapped
    std::size_t skip_;
    std::size_t size_;
};

// Malformed names and unreachable network paths count as NotFound too; a code not listed becomes
// ReadFailed.
FileOpenResult fromError(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return FileOpenResult::NotFound;
    case ERROR_ACCESS_DENIED:
        return FileOpenResult::AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return FileOpenResult::InUse;
    default:
        return FileOpenResult::ReadFailed;
    }
}

// size is set only on Opened. On a failure after the open, file already holds the handle, and the
// caller's unique_ptr closes it.
FileOpenResult openForReading(const std::wstring& path, std::unique_ptr<FileHandle>& file,
                              std::uint64_t& size) {
    const std::wstring name = extendedLengthPath(path);
    // Asked before opening: CreateFileW called this way refuses a folder with "access denied",
    // which would hide the real reason.
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return fromError(GetLastError());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileOpenResult::IsFolder;
    // Sharing for reading only makes the open fail while another program has the file open for
    // writing; that comes back as InUse.
    file = std::make_unique<FileHandle>(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                                    nullptr));
    if (!file->valid()) return fromError(GetLastError());
    // A device, a pipe or a console has no length to read it by.
    if (GetFileType(file->get()) != FILE_TYPE_DISK) return FileOpenResult::NotRegularFile;
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file->get(), &length) || length.QuadPart < 0) return FileOpenResult::ReadFailed;
    size = static_cast<std::uint64_t>(length.QuadPart);
    return FileOpenResult::Opened;
}

// Maps size bytes at offset of the open file.
FileOpenResult mapRange(std::unique_ptr<FileHandle> file, std::uint64_t offset, std::uint64_t size,
                        FileBytesPtr& bytes) {
    // Sizes above 4294967295 bytes are refused in 64-bit builds too.
    if (size > std::numeric_limits<std::uint32_t>::max()) return FileOpenResult::TooBig;
    if (size == 0) {
        bytes = std::make_unique<MappedBytes>(std::move(file), nullptr, 0, 0);
        return FileOpenResult::Opened;
    }
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    const std::uint64_t granularity = system.dwAllocationGranularity;
    // A view has to start at a multiple of the granularity. With 65536, offset 70000 and size 1000
    // map 5464 bytes from 65536 on, and the bytes asked for begin 4464 into the view.
    const std::uint64_t start = offset / granularity * granularity;
    const std::uint64_t length = offset - start + size;
    if (length > std::numeric_limits<SIZE_T>::max()) return FileOpenResult::TooBig;
    HANDLE mapping = CreateFileMappingW(file->get(), nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!mapping) return FileOpenResult::ReadFailed;
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, static_cast<DWORD>(start >> 32),
                                     static_cast<DWORD>(start & 0xFFFFFFFFu), static_cast<SIZE_T>(length));
    CloseHandle(mapping);  // the view keeps the mapping
    if (!view) return FileOpenResult::ReadFailed;
    bytes = std::make_unique<MappedBytes>(std::move(file), view, static_cast<std::size_t>(offset - start),
                                          static_cast<std::size_t>(size));
    return FileOpenResult::Opened;
}

// The executable's full path, however long.

bool readAt(HANDLE file, std::uint64_t offset, std::uint8_t* into, DWORD size) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    DWORD got = 0;
    // A short read counts as failure, so into is completely filled whenever this returns true.
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) &&
           ReadFile(file, into, size, &got, nullptr) && got == size;
}

}  // namespace

// Doubles the buffer from 260 characters until the name fits: 520, 1040 and so on up to 66560,
// after which it gives up and returns an empty path.
std::wstring ownExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A length equal to the buffer size means the name was cut; one that fits leaves room for
        // the closing zero.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        // Cut short: the buffer was too small.
        if (path.size() >= 32768 * 2) return {};
        path.resize(path.size() * 2);
    }
}

std::wstring extendedLengthPath(const std::wstring& path) {
    if (path.size() < MAX_PATH || path.rfind(L"\\\\?\\", 0) == 0) return path;
    // The prefix turns off the system's own path parsing, so relative parts and forward slashes
    // have to be resolved first. This call returns the length with the closing zero, the second
    // one the length without it.
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (written == 0 || written >= needed) return path;
    full.resize(written);
    // A network path takes the UNC form: \\server\share\a becomes \\?\UNC\server\share\a.
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

FileOpenResult mapFile(std::string_view path, FileBytesPtr& file, bool packageHead) {
    const std::wstring wide = wideFromUtf8(path);
    if (wide.empty()) return FileOpenResult::NotFound;
    std::unique_ptr<FileHandle> handle;
    std::uint64_t size = 0;
    const FileOpenResult opened = openForReading(wide, handle, size);
    if (opened != FileOpenResult::Opened) return opened;
    if (!packageHead) return mapRange(std::move(handle), 0, size, file);
    // The size word first: a file that is no package costs only its header, not a mapping of
    // its whole length in the 32-bit address space.
    std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(
        size, packageHeadSize)));
    // An empty file has nothing to read; its empty head still goes through the check below.
    if (!head.empty() &&
        !readAt(handle->get(), 0, head.data(), static_cast<DWORD>(head.size()))) {
        return FileOpenResult::ReadFailed;
    }
    if (!headMatchesFileSize(head, size)) {
        // Only the copied head is kept, so the file is closed on return.
        file = headOnlyBytes(std::move(head), size);
        return FileOpenResult::Opened;
    }
    return mapRange(std::move(handle), 0, size, file);
}

CarriedPackage mapCarriedPackage() {
    CarriedPackage carried;
    const std::wstring path = ownExecutablePath();
    carried.executablePath = utf8FromWide(path);
    if (path.empty()) {
        carried.state = CarriedPackage::State::Unreadable;
        carried.openResult = FileOpenResult::NotFound;
        return carried;
    }
    std::unique_ptr<FileHandle> handle;
    std::uint64_t size = 0;
    carried.openResult = openForReading(path, handle, size);
    if (carried.openResult != FileOpenResult::Opened) {
        carried.state = CarriedPackage::State::Unreadable;
        return carried;
    }
    // Refers to the FileHandle itself, so it stays valid when the unique_ptr is moved into
    // mapRange below.
    FileHandle& file = *handle;
    // The second callback gives the handle away, so it can work only once, and reads belong before
    // it: a failed mapping closes the file.
    readCarriedPackage(
        carried, size,
        [&](std::uint64_t offset, std::span<std::uint8_t> into) {
            return offset + into.size() <= size &&
                   readAt(file.get(), offset, into.data(), static_cast<DWORD>(into.size()));
        },
        [&](std::uint64_t offset, std::uint64_t length, FileBytesPtr& bytes) {
            return mapRange(std::move(handle), offset, length, bytes);
        });
    return carried;
}

}  // namespace slideshow::win32
