#pragma once
// When a picture was taken, for `create --sort time`.

#include <filesystem>
#include <string>

namespace slideshow {

// "YYYY:MM:DD HH:MM:SS", which sorts as text: the picture's EXIF DateTimeOriginal, or else
// its file's modification time in local time (the camera's clock is local time too).
std::string pictureTimeKey(const std::filesystem::path& picture);

}  // namespace slideshow
