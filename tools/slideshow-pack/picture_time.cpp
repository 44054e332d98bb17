#include "picture_time.h"

#include <sys/stat.h>

#include <ctime>

namespace slideshow {

std::string pictureTimeKey(const std::filesystem::path& picture) {
    struct stat status {};
    if (::stat(picture.c_str(), &status) != 0) return {};
    std::tm local{};
    if (::localtime_r(&status.st_mtime, &local) == nullptr) return {};
    char text[32];
    std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &local);
    return text;
}

}  // namespace slideshow
