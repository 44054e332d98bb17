#pragma once
// A small picture in the classic 16-colour palette, read from an XPM text source.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slideshow {

// The standard 16-colour palette as 0xRRGGBB, in the order Windows uses for 4-bit bitmaps.
inline constexpr std::array<std::uint32_t, 16> classicPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// Marks a transparent pixel (XPM colour "None"); only icons may have them.
inline constexpr std::uint8_t transparentIndex = 0xFF;

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // palette indices, rows top-down

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct XpmResult {
    std::optional<IndexedImage> image;
    std::string error;  // why the source was refused, when image is empty
};

// Reads an XPM3 source with one character per pixel and colours given as "c #RRGGBB" or
// "c None". Every colour must be one of the classic palette's.
XpmResult readXpm(std::string_view text);

}  // namespace slideshow
