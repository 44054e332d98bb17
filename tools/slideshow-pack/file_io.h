#pragma once
// Whole-file reading and writing for the tool, with messages fit for the user.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace slideshow {

struct FileRead {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty when the file was read
};
FileRead readFile(const std::filesystem::path& path);

// Writes to a temporary file beside path and renames it over path, so that a failure leaves
// no half-written file and any earlier file at path untouched. Returns an error or "".
std::string writeFileReplacing(const std::filesystem::path& path,
                               std::span<const std::uint8_t> bytes);

}  // namespace slideshow
