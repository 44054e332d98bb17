/*
 * Reads whole files into memory and writes them through a temporary file that is renamed into
 * place, using POSIX calls. Reading opens first and then examines the open descriptor, so the
 * checks apply to the very file that is read. Failures come back as text beginning with the path,
 * with errno saved before later calls can change it.
 */
#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "descriptor.h"
#include "output_place.h"
#include "partial_file.h"

namespace slideshow {

namespace {

std::string failure(const std::filesystem::path& path, int error) {
    return path.string() + ": " + std::strerror(error);
}

// A write may take only part of the bytes, so the rest is offered again; a call interrupted by a
// signal is repeated.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

FileRead readFile(const std::filesystem::path& path, std::uint64_t maxSize) {
    // Non-blocking, so that opening a FIFO with no writer does not wait; the flag does not
    // change how a regular file reads.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    const int fd = file.get();
    if (fd < 0) {
        return {{}, failure(path, errno)};
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return {{}, failure(path, errno)};
    }
    if (S_ISDIR(status.st_mode)) {
        return {{}, path.string() + ": is a folder, not a file"};
    }
    if (!S_ISREG(status.st_mode)) {
        return {{}, path.string() + ": is not a regular file (a device, FIFO or socket)"};
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    // Checked before the resize below, so an oversized file costs no memory.
    if (size > maxSize) {
        return {{}, path.string() + ": is " + std::to_string(size) + " bytes, over the limit of " +
                        std::to_string(maxSize) + " bytes"};
    }
    FileRead result;
    result.bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    // Reads just the size seen at the start: bytes appended meanwhile are left out, and an early
    // end is an error, not a short result.
    while (done < result.bytes.size()) {
        const ssize_t got = ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return {{}, failure(path, errno)};
        if (got == 0) return {{}, path.string() + ": the file got shorter while it was read"};
        done += static_cast<std::size_t>(got);
    }
    return result;
}

std::vector<std::uint8_t> readFileHead(const std::filesystem::path& path, std::size_t count) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    std::vector<std::uint8_t> bytes(count);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(file.get(), bytes.data() + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        // An error or the end of the file stops the loop, and what was read so far is returned.
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

std::string writeFileReplacing(const std::filesystem::path& path,
                               std::span<const std::uint8_t> bytes, bool force) {
    // A file replaced keeps its permissions; a new one gets those a plainly created file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode_t mode = 0666 & ~mask;
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        if (!force && entryKind(path) == EntryKind::readOnlyFile) return readOnlyRefusal(path);
        mode = existing.st_mode & 07777;
    }
    PartialFile temporary(path);
    if (!temporary.valid()) {
        return failure(path, errno);
    }
    // The order matters: contents and permissions are set and flushed to disk before the rename,
    // so the name does not come to stand for data still unwritten. The first failing step skips
    // the rest.
    bool ok = writeAll(temporary.native(), bytes) && ::fchmod(temporary.native(), mode) == 0 &&
              ::fsync(temporary.native()) == 0;
    // Saved before close, which may set errno itself; a failed close is reported only when nothing
    // failed earlier.
    int error = errno;
    if (!temporary.close() && ok) {
        ok = false;
        error = errno;
    }
    if (ok && !temporary.commit(path)) {
        ok = false;
        error = errno;
    }
    return ok ? std::string() : failure(path, error);
}

// A path that does not exist sets the code or compares unequal, so an output not yet made counts
// as different from every input.
bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code code;
    return std::filesystem::equivalent(a, b, code) && !code;
}

}  // namespace slideshow
