/*
 * Opens extract's folder once and passes that descriptor to writeInFolder for each file, so the
 * path is not looked up again between writes.
 */
#include "output_folder.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "descriptor.h"

namespace slideshow {

namespace {

class DescriptorFolder final : public OutputFolder {
public:
    explicit DescriptorFolder(int fd) : folder(fd) {}
    FolderWrite write(const std::string& name, std::span<const std::uint8_t> bytes,
                      bool replace) override {
        return writeInFolder(folder.get(), name, bytes, replace);
    }

private:
    Descriptor folder;
};

}  // namespace

std::unique_ptr<OutputFolder> openOutputFolder(const std::filesystem::path& path,
                                               std::string& error) {
    std::error_code code;
    // The result is not looked at: if the folder couldn't be made, the open below fails and its
    // errno gives the message.
    std::filesystem::create_directories(path, code);
    // O_DIRECTORY makes this fail when the path names a plain file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<DescriptorFolder>(fd);
}

}  // namespace slideshow
