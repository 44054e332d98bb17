#include "content_checks.h"

namespace slideshow {

std::string checkPicture(std::span<const std::uint8_t> picture) {
    if (picture.size() < 2 || picture[0] != 0xFF || picture[1] != 0xD8) {
        return "not a JPEG picture (no start-of-image marker)";
    }
    return {};
}

std::string checkClip(std::span<const std::uint8_t>) { return {}; }

}  // namespace slideshow
