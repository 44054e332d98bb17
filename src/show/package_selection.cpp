#include "show/package_selection.h"

#include <cstdio>
#include <limits>
#include <new>

namespace slideshow {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct FileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
};

std::optional<FileBytes> readWholeFile(const std::string& path) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) {
        return std::nullopt;
    }
    const long length = std::ftell(file.get());
    // A block bigger than the 32-bit size word can say could never be accepted.
    if (length < 0 ||
        static_cast<std::uint64_t>(length) > std::numeric_limits<std::uint32_t>::max() ||
        std::fseek(file.get(), 0, SEEK_SET) != 0) {
        return std::nullopt;
    }
    FileBytes bytes;
    bytes.size = static_cast<std::size_t>(length);
    bytes.data.reset(new (std::nothrow) std::uint8_t[bytes.size == 0 ? 1 : bytes.size]);
    if (!bytes.data) {
        return std::nullopt;
    }
    // One read; a short one is not retried.
    if (std::fread(bytes.data.get(), 1, bytes.size, file.get()) != bytes.size) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<SelectedPackage> selectPackage(std::string_view commandLine,
                                             std::span<const std::uint8_t> embedded) {
    if (commandLine.empty()) {
        auto package = ShowPackage::accept(embedded);
        if (!package) {
            return std::nullopt;
        }
        return SelectedPackage{nullptr, *package};
    }
    auto file = readWholeFile(std::string(commandLine));
    if (!file) {
        return std::nullopt;
    }
    auto package = ShowPackage::accept({file->data.get(), file->size});
    if (!package) {
        return std::nullopt;
    }
    return SelectedPackage{std::move(file->data), *package};
}

std::string commandLineText(int argc, const char* const* argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            text += ' ';
        }
        text += argv[i];
    }
    return text;
}

}  // namespace slideshow
