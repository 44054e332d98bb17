#pragma once
// Helpers for the package tests: small packages made with the writer, and word access for
// bending them into malformed shapes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "show/little_endian.h"
#include "show/package_writer.h"

namespace slideshow::testing {

inline std::uint32_t wordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return readLe32(std::span<const std::uint8_t>(bytes).subspan(offset).first<4>());
}

inline void setWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    writeLe32(std::span<std::uint8_t>(bytes).subspan(offset).first<4>(), value);
}

inline std::size_t rowOffset(std::size_t row) { return 108 + 16 * row; }
inline std::size_t bodyOffsetOf(const std::vector<std::uint8_t>& bytes, std::size_t row) {
    return wordAt(bytes, rowOffset(row) + 8);
}

inline std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

inline PackageSlide slide(std::string name, std::optional<std::string> caption,
                          const std::string& picture, const std::string& sound) {
    return PackageSlide{std::move(name), std::move(caption), bytesOf(picture), bytesOf(sound)};
}

// Two slides: "a.jpg" with caption and clip, "b.jpg" with neither.
inline std::vector<std::uint8_t> twoSlidePackage() {
    PackageContents contents;
    contents.slides.push_back(slide("a.jpg", "first", "\xFF\xD8picture-a", "clip-a"));
    contents.slides.push_back(slide("b.jpg", std::nullopt, "\xFF\xD8picture-bb", ""));
    return writePackage(contents).bytes;
}

}  // namespace slideshow::testing
