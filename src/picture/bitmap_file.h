#pragma once
// The player's artwork decoded by the program itself, so that no backend needs an image
// library for it: Windows BMP files, ICO files and the rows of device-independent bitmaps of
// 4, 8 or 32 bits per pixel, uncompressed, as RGBA.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/platform.h"

namespace slideshow {

// width x height pixels, 4 bytes each (red, green, blue, alpha), top row first.
struct RgbaPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The rows at bits of a bitmap of bitCount 4, 8 or 32 (stored bottom-up unless topDown), each
// padded to 4 bytes. An index past colours is black. With mask (an icon's 1-bit AND mask,
// 1 = transparent), a 32-bit pixel keeps its alpha and a masked one is transparent; without,
// every pixel is opaque. The caller has checked that bits holds the rows.
RgbaPixels dibToRgba(int width, int height, bool topDown, int bitCount,
                     std::span<const BitmapColor> colours, const std::uint8_t* bits,
                     const std::uint8_t* mask = nullptr);

// The pixels of an uncompressed bitmap of 8 or 32 bits per pixel whose rows are at bits, as
// the core hands a picture to a backend (every pixel opaque); none for another form or for a
// side over the limit of the artwork's files.
std::optional<RgbaPixels> decodeDib(const BitmapHeader& header,
                                    std::span<const BitmapColor> colours,
                                    const std::uint8_t* bits);

// The picture of a .bmp file; none for any other form.
std::optional<RgbaPixels> decodeBmpFile(std::span<const std::uint8_t> bytes);
// The largest picture of a .ico file, its transparency from the icon's mask (or from the
// alpha of a 32-bit one); none for any other form (PNG-compressed icons among them).
std::optional<RgbaPixels> decodeIcoFile(std::span<const std::uint8_t> bytes);

}  // namespace slideshow
