#pragma once
// What a camera records in a JPEG's Exif segment (APP1) that the show needs: the orientation
// in which the picture is to be seen, and when it was taken.

#include <cstdint>
#include <span>
#include <string>

namespace slideshow {

// The orientation, 1 to 8 as Exif numbers them: 1 as stored; 2 mirrored left to right;
// 3 turned half round; 4 mirrored top to bottom; 5 mirrored along the main diagonal;
// 6 to be turned a quarter clockwise; 7 mirrored along the other diagonal; 8 to be turned a
// quarter anticlockwise. 1 when the picture has no Exif segment, the tag is missing or any
// part of the way to it is damaged. Reads only the given bytes.
int readExifOrientation(std::span<const std::uint8_t> jpeg);

// The DateTimeOriginal tag ("YYYY:MM:DD HH:MM:SS" as cameras write it), up to its first NUL;
// empty when it is missing or damaged.
std::string readExifDateTimeOriginal(std::span<const std::uint8_t> jpeg);

}  // namespace slideshow
