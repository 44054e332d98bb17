#pragma once
// The player's artwork decoded without Qt's image plugins, whose loading and scanning would
// cost the start-up several milliseconds: BMP files and ICO files of device-independent
// bitmaps of 4, 8 or 32 bits per pixel, uncompressed.

#include <cstdint>
#include <span>

#include <QImage>

namespace slideshow {

// The picture of a .bmp file; a null image for any other form.
QImage decodeBmpFile(std::span<const std::uint8_t> bytes);
// The largest picture of a .ico file, its transparency from the icon's mask (or from the
// alpha of a 32-bit one); a null image for any other form (PNG-compressed icons among them).
QImage decodeIcoFile(std::span<const std::uint8_t> bytes);

}  // namespace slideshow
