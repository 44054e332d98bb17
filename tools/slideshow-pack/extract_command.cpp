// `slideshow-pack extract`: writes every picture, caption and clip of a package into a folder.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "clip_kind.h"
#include "commands.h"
#include "descriptor.h"
#include "extract_names.h"
#include "package_file.h"

namespace slideshow {

namespace {

// Writes name inside the folder. The name is a single component and a link in its place is
// not followed, so nothing lands outside the folder.
std::string writeInFolder(int folder, const std::string& name,
                          std::span<const std::uint8_t> bytes) {
    Descriptor file(::openat(folder, name.c_str(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.get() < 0) {
        return name + ": " + std::strerror(errno);
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return name + ": " + std::strerror(errno);
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    if (!file.close()) {
        return name + ": " + std::strerror(errno);
    }
    return {};
}

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string extractSlide(int folder, const SlideRecord& slide, const ExtractNames& names) {
    if (std::string error = writeInFolder(folder, names.picture, slide.picture); !error.empty()) {
        return error;
    }
    if (slide.hasCaption) {
        if (std::string error = writeInFolder(folder, names.caption, bytesOf(slide.caption));
            !error.empty()) {
            return error;
        }
    }
    if (!slide.sound.empty()) {
        return writeInFolder(folder, names.clip, slide.sound);
    }
    return {};
}

}  // namespace

int runExtract(int argc, char** argv) {
    if (argc != 3) {
        return usageError("extract needs PACKAGE and DIR");
    }
    const auto file = loadPackageFile(argv[1]);
    if (!file->package) return fail(file->error);
    const std::string folderPath = argv[2];
    std::error_code code;
    std::filesystem::create_directories(folderPath, code);
    Descriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        std::fprintf(stderr, "slideshow-pack: %s: %s\n", folderPath.c_str(),
                     std::strerror(errno));
        return exitFailure;
    }

    const ShowPackage& package = *file->package;
    ExtractNaming naming;
    int status = 0;
    for (std::size_t row = 0; row < package.rowCount(); ++row) {
        const RecordWalk walked = package.walk(row);
        if (walked.fault != RecordFault::none) {
            std::fprintf(stderr, "slideshow-pack: slide %zu not extracted: %s\n", row,
                         std::string(describe(walked.fault)).c_str());
            status = exitFailure;
            continue;
        }
        const SlideRecord& slide = walked.record;
        const ExtractNames names = naming.namesFor(row, slide.name, clipExtension(slide.sound));
        if (names.madeUp) {
            std::fprintf(stderr,
                         "slideshow-pack: slide %zu: its name \"%s\" can't be used as a file "
                         "name here; written as %s\n",
                         row, printable(slide.name).c_str(), names.picture.c_str());
        }
        if (std::string error = extractSlide(folder.get(), slide, names); !error.empty()) {
            std::fprintf(stderr, "slideshow-pack: %s/%s\n", folderPath.c_str(), error.c_str());
            status = exitFailure;
        }
    }
    return status;
}

}  // namespace slideshow
