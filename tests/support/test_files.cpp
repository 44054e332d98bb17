/*
 * Reads and writes go through binary streams, text included, so no line ending is translated and
 * the bytes on disk match those in memory.
 */
#include "support/test_files.h"

#include <fstream>
#include <iterator>

namespace slideshow::test {

std::optional<std::vector<std::uint8_t>> readFileIfPresent(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Only a failed open gives nullopt; an empty file gives an empty vector.
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    // Folds a missing file into an empty one; callers that must tell them apart use
    // readFileIfPresent().
    return readFileIfPresent(path).value_or(std::vector<std::uint8_t>{});
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so the write above does nothing and this
    // yields false.
    return static_cast<bool>(out);
}

bool writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace slideshow::test
