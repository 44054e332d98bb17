/*
 * Reads whole files, or just their heads, into heap memory, and finds the package carried by the
 * running executable. Both public readers open a descriptor, take the size from fstat and load
 * through readRange, which relies on readAt for complete reads. System errors become
 * FileOpenResult values, and a file object is handed over only after its read has succeeded.
 */
#include "backends/qt/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "show/carried_package.h"
#include "show/package_head.h"

namespace slideshow {
namespace {

// Owns the buffer; the span from bytes() is valid only as long as this object lives.
class HeapBytes final : public FileBytes {
public:
    HeapBytes(std::unique_ptr<std::uint8_t[]> data, std::size_t size)
        : data_(std::move(data)), size_(size) {}
    std::span<const std::uint8_t> bytes() const override { return {data_.get(), size_}; }

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t size_;
};

// Closes the descriptor on every way out of a function. It can't be copied, so no descriptor is
// closed twice, and it accepts the negative value of a failed open.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};


// Reads size bytes at offset, retrying short reads; false when fewer could be read.
bool readAt(int fd, std::uint8_t* into, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, into, size, offset);
        // A signal interrupted the read before any data came; nothing has moved, so the same read
        // is repeated.
        if (got < 0 && errno == EINTR) continue;
        // Zero is the end of the file before size bytes were read, for instance because the file
        // shrank after fstat.
        if (got <= 0) return false;
        into += got;
        size -= static_cast<std::size_t>(got);
        // pread leaves the descriptor's own position alone, so the offset is advanced by hand.
        offset += got;
    }
    return true;
}

FileOpenResult readRange(int fd, std::uint64_t offset, std::uint64_t size, FileBytesPtr& file) {
    // The largest accepted size is 4294967295 bytes; the test comes before the allocation, so a
    // huge file costs no memory.
    if (size > std::numeric_limits<std::uint32_t>::max()) return FileOpenResult::TooBig;
    // The nothrow form turns a lack of memory into a result instead of an exception.
    std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[size == 0 ? 1 : size]);
    if (!data) return FileOpenResult::ReadFailed;
    if (!readAt(fd, data.get(), size, static_cast<off_t>(offset))) return FileOpenResult::ReadFailed;
    file = std::make_unique<HeapBytes>(std::move(data), static_cast<std::size_t>(size));
    return FileOpenResult::Opened;
}

std::string ownExecutablePath() {
    std::array<char, PATH_MAX> path{};
    // readlink adds no terminating zero, so the string is built from the returned length. A
    // failure gives an empty path.
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    return length > 0 ? std::string(path.data(), static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

// Errors that mean the path leads nowhere, a loop of links included, count as not found; a value
// without a case of its own becomes ReadFailed.
FileOpenResult fileOpenResultOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return FileOpenResult::NotFound;
    case EACCES:
    case EPERM:
        return FileOpenResult::AccessDenied;
    case EISDIR:
        return FileOpenResult::IsFolder;
    default:
        return FileOpenResult::ReadFailed;
    }
}

FileOpenResult readFileBytes(std::string_view path, FileBytesPtr& file, bool packageHead) {
    // The view need not end in a zero, which open() requires.
    const std::string name(path);
    // Non-blocking, so that a FIFO without a writer (or a device) does not hold the open; the
    // flag changes nothing for a regular file.
    const Descriptor fd(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return fileOpenResultOf(errno);
    struct stat info {};
    // Asks the open descriptor, not the path, so type and size belong to the very file that is
    // read, even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &info) != 0) return fileOpenResultOf(errno);
    if (S_ISDIR(info.st_mode)) return FileOpenResult::IsFolder;
    // A pipe or a device has no length to read it by.
    if (!S_ISREG(info.st_mode)) return FileOpenResult::NotRegularFile;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (!packageHead) return readRange(fd.get(), 0, size, file);
    // The size word first: a file that is no package costs only its header.
    std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(
        size, packageHeadSize)));
    // A file shorter than a package head gives a shorter buffer, and an empty one reads nothing
    // and still succeeds.
    if (!readAt(fd.get(), head.data(), head.size(), 0)) return FileOpenResult::ReadFailed;
    if (!headMatchesFileSize(head, size)) {
        // The object gets the head's bytes together with the size of the whole file.
        file = headOnlyBytes(std::move(head), size);
        return FileOpenResult::Opened;
    }
    return readRange(fd.get(), 0, size, file);
}

CarriedPackage readCarriedPackage() {
    CarriedPackage carried;
    carried.executablePath = ownExecutablePath();
    // Opens the link itself and not the path read above, which may no longer lead to the running
    // program if its file was replaced or deleted.
    const Descriptor fd(::open("/proc/self/exe", O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        carried.state = CarriedPackage::State::Unreadable;
        // errno is from whichever call failed, as fstat is skipped when the open did.
        carried.openResult = fileOpenResultOf(errno);
        return carried;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // The first callback fills a buffer the reader supplies; the second allocates one for a whole
    // range. Both use the descriptor by reference, so it must stay open during this call.
    readCarriedPackage(
        carried, size,
        [&](std::uint64_t offset, std::span<std::uint8_t> into) {
            return offset + into.size() <= size &&
                   readAt(fd.get(), into.data(), into.size(), static_cast<off_t>(offset));
        },
        [&](std::uint64_t offset, std::uint64_t length, FileBytesPtr& bytes) {
            return readRange(fd.get(), offset, length, bytes);
        });
    return carried;
}

}  // namespace slideshow
