#pragma once
// Checks of a slide's contents, used by `create` and `check`. Each returns an empty string when
// the bytes are fine, else a short message saying what is wrong.

#include <cstdint>
#include <span>
#include <string>

namespace slideshow {

std::string checkPicture(std::span<const std::uint8_t> picture);
// A clip that decodes also gets a description: format, VBR or CBR and its real length.
std::string checkClip(std::span<const std::uint8_t> clip, std::string* description = nullptr);

}  // namespace slideshow
