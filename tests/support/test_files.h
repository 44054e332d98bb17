#pragma once
// Whole files read and written at once.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace slideshow::test {

// The file's bytes; nothing when it cannot be opened.
std::optional<std::vector<std::uint8_t>> readFileIfPresent(const std::filesystem::path& path);
// The file's bytes; empty when it cannot be opened.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path);
std::string readText(const std::filesystem::path& path);

// Replaces the file; false when it cannot be written.
bool writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
bool writeText(const std::filesystem::path& path, const std::string& text);

}  // namespace slideshow::test
