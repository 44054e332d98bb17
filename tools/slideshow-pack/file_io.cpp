#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "descriptor.h"
#include "partial_file.h"

namespace slideshow {

namespace {

std::string failure(const std::filesystem::path& path, int error) {
    return path.string() + ": " + std::strerror(error);
}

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
    if (size > maxSize) {
        return {{}, path.string() + ": is " + std::to_string(size) + " bytes, over the limit of " +
                        std::to_string(maxSize) + " bytes"};
    }
    FileRead result;
    result.bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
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
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

namespace {

std::string folderOf(const std::filesystem::path& path) {
    const std::filesystem::path parent = path.parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::string readOnlyRefusal(const std::filesystem::path& path) {
    return path.string() + ": the file is read-only; not replaced (--force replaces it)";
}

// The existing file at path is read-only for us, as cp would find it.
bool isReadOnly(const std::filesystem::path& path, const struct stat& status) {
    // Marked read-only for everyone, which the superuser's access check would not tell.
    if (S_ISREG(status.st_mode) && (status.st_mode & 0222) == 0) return true;
    return S_ISREG(status.st_mode) && ::access(path.c_str(), W_OK) != 0 && errno == EACCES;
}

}  // namespace

std::string checkOutputPlace(const std::filesystem::path& path, std::uint64_t bytes,
                             bool force) {
    const std::string folder = folderOf(path);
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        return path.string() + ": the folder " + folder + " can't be used: " +
               std::strerror(errno);
    }
    if (!S_ISDIR(status.st_mode)) return path.string() + ": " + folder + " is not a folder";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return path.string() + ": can't write in the folder " + folder + ": " +
               std::strerror(errno);
    }
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0) {
        if (S_ISDIR(target.st_mode)) return path.string() + ": is a folder";
        if (!force && isReadOnly(path, target)) return readOnlyRefusal(path);
    }
    struct statvfs space {};
    if (::statvfs(folder.c_str(), &space) == 0) {
        const std::uint64_t free = std::uint64_t{space.f_bavail} * space.f_frsize;
        if (free < bytes) {
            return path.string() + ": the folder " + folder + " has " + std::to_string(free) +
                   " bytes free, and the output needs about " + std::to_string(bytes);
        }
    }
    return {};
}

std::string writeFileReplacing(const std::filesystem::path& path,
                               std::span<const std::uint8_t> bytes, bool force) {
    // A file replaced keeps its permissions; a new one gets those a plainly created file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode_t mode = 0666 & ~mask;
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        if (!force && isReadOnly(path, existing)) return readOnlyRefusal(path);
        mode = existing.st_mode & 07777;
    }
    PartialFile temporary(path.string());
    if (temporary.fd() < 0) {
        return failure(path, errno);
    }
    bool ok = writeAll(temporary.fd(), bytes) && ::fchmod(temporary.fd(), mode) == 0 &&
              ::fsync(temporary.fd()) == 0;
    int error = errno;
    if (!temporary.close() && ok) {
        ok = false;
        error = errno;
    }
    if (ok && !temporary.commit(path.string())) {
        ok = false;
        error = errno;
    }
    return ok ? std::string() : failure(path, error);
}

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code code;
    return std::filesystem::equivalent(a, b, code) && !code;
}

}  // namespace slideshow
