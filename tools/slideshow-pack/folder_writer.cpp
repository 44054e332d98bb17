/*
 * Creates files relative to an open folder descriptor and lets the exclusive open itself decide
 * whether a name is taken, which leaves no gap between a check and the creation. writeInFolder
 * tries the plain name first; only if that exists and replace is set does replaceInFolder fill a
 * temporary neighbour and rename it into place. Both routes share fill, which removes its file
 * when writing or closing fails.
 */
#include "folder_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "descriptor.h"

namespace slideshow {

namespace {

// With O_CREAT, O_EXCL gives EEXIST for whatever already holds the name, even a link that points
// nowhere.
constexpr int exclusiveFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes and closes a file this process has just created; removes it when that fails.
FolderWrite fill(int folder, const std::string& created, const std::string& shownName,
                 Descriptor& file, std::span<const std::uint8_t> bytes) {
    // Closing is part of the test because some file systems report a write error only then.
    if (writeAll(file.get(), bytes) && file.close()) return {WriteOutcome::written, {}};
    // Kept before unlinkat can change errno.
    const int error = errno;
    ::unlinkat(folder, created.c_str(), 0);
    return {WriteOutcome::failed, shownName + ": " + std::strerror(error)};
}

FolderWrite replaceInFolder(int folder, const std::string& name,
                            std::span<const std::uint8_t> bytes) {
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A 204-byte name gives 1 + 204 + 9 + at most 10 digits = 224 bytes, within the usual
        // 255-byte limit.
        const std::string temporary = "." + name + ".partial-" + std::to_string(entropy());
        Descriptor file(::openat(folder, temporary.c_str(), exclusiveFlags, 0666));
        // Only a name collision is worth another number; other errors end the attempt at once.
        if (file.get() < 0 && errno == EEXIST) continue;
        if (file.get() < 0) return {WriteOutcome::failed, name + ": " + std::strerror(errno)};
        FolderWrite written = fill(folder, temporary, name, file, bytes);
        if (written.outcome != WriteOutcome::written) return written;
        // The rename swaps the folder entry and leaves the old file's data alone. It fails when
        // name is a folder, and the temporary file is then removed.
        if (::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
            const int error = errno;
            ::unlinkat(folder, temporary.c_str(), 0);
            return {WriteOutcome::failed, name + ": " + std::strerror(error)};
        }
        return written;
    }
    return {WriteOutcome::failed, name + ": no free temporary name beside it"};
}

}  // namespace

FolderWrite writeInFolder(int folder, const std::string& name, std::span<const std::uint8_t> bytes,
                          bool replace) {
    Descriptor file(::openat(folder, name.c_str(), exclusiveFlags, 0666));
    if (file.get() < 0 && errno == EEXIST) {
        if (!replace) return {WriteOutcome::exists, {}};
        return replaceInFolder(folder, name, bytes);
    }
    if (file.get() < 0) return {WriteOutcome::failed, name + ": " + std::strerror(errno)};
    return fill(folder, name, name, file, bytes);
}

}  // namespace slideshow
