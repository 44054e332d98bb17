#pragma once
// Checks of a slide's contents, used by `create` and `check`.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "picture/jpeg_decoder.h"

namespace slideshow {

struct PictureCheck {
    std::string error;                  // empty when the picture shows
    std::vector<std::string> warnings;  // it shows, but some of it may be missing or wrong
};
// Decodes the picture as the player does and says what stops it showing, or what of it may be
// missing.
PictureCheck checkPicture(std::span<const std::uint8_t> picture);

// What a finished decode says: why it failed, or what it stepped over.
PictureCheck reviewDecode(const JpegDecodeResult& decoded);

// Empty when the clip decodes, else a short message saying what is wrong. A clip that decodes
// also gets a description: format, VBR or CBR and its real length. Every description of a
// clip that create and check print comes from here.
std::string checkClip(std::span<const std::uint8_t> clip, std::string* description = nullptr);

}  // namespace slideshow
