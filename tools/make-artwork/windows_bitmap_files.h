#pragma once
// Windows file formats for the artwork: 4-bit BMP files and single-image 4-bit ICO files.

#include <cstdint>
#include <vector>

#include "indexed_image.h"

namespace slideshow {

// A bottom-up 4-bit BMP with a BITMAPINFOHEADER and the full 16-entry palette.
// Transparent pixels are not allowed in a bitmap; they are written as colour 0.
std::vector<std::uint8_t> encodeBmp(const IndexedImage& image);

// An ICO holding one 4-bit image: the colour bitmap followed by the AND mask, in which
// transparent pixels are set (and their colour bits are 0, black).
std::vector<std::uint8_t> encodeIco(const IndexedImage& image);

}  // namespace slideshow
