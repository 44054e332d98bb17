#include "picture_time.h"

#include "file_io.h"
#include "file_layer.h"
#include "picture/exif_orientation.h"

namespace slideshow {

namespace {

// The Exif segment comes first in a camera's file and holds at most 64 KiB.
constexpr std::size_t exifReach = 1 << 17;

}  // namespace

std::string pictureTimeKey(const std::filesystem::path& picture) {
    const std::vector<std::uint8_t> head = readFileHead(picture, exifReach);
    if (std::string taken = readExifDateTimeOriginal(head); taken.size() >= 19) {
        return taken.substr(0, 19);
    }
    return localModificationTime(picture);
}

}  // namespace slideshow
