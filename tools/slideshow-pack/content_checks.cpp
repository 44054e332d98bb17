#include "content_checks.h"

#include <cstdint>

#include "picture/jpeg_decoder.h"

namespace slideshow {

std::string checkPicture(std::span<const std::uint8_t> picture) {
    if (picture.size() < 2 || picture[0] != 0xFF || picture[1] != 0xD8) {
        return "not a JPEG picture (no start-of-image marker)";
    }
    if (picture.size() > std::size_t{INT32_MAX}) return "JPEG picture too large";
    // Decoded exactly as the player decodes it, so what passes here shows on screen.
    std::int32_t width = 0, height = 0;
    if (!decodeJpegToPixels(picture.data(), static_cast<std::int32_t>(picture.size()), width, height)) {
        return "JPEG picture does not decode (damaged, unsupported, or over " +
               std::to_string(maxPixelCount) + " pixels)";
    }
    return {};
}

std::string checkClip(std::span<const std::uint8_t>) { return {}; }

}  // namespace slideshow
