#include "picture_time.h"

#include <sys/stat.h>

#include <ctime>

#include "file_io.h"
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
    struct stat status {};
    if (::stat(picture.c_str(), &status) != 0) return {};
    std::tm local{};
    if (::localtime_r(&status.st_mtime, &local) == nullptr) return {};
    char text[32];
    std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &local);
    return text;
}

}  // namespace slideshow
