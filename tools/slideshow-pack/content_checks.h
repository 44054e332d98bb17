#pragma once
// Checks of a slide's contents, used by `create` and `check`.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace slideshow {

struct PictureCheck {
    std::string error;                  // empty when the picture shows
    std::vector<std::string> warnings;  // it shows, but some of it may be missing or wrong
};
PictureCheck checkPicture(std::span<const std::uint8_t> picture);

// Empty when the clip decodes, else a short message saying what is wrong. Every description
// of a clip that create and check print comes from here.
std::string checkClip(std::span<const std::uint8_t> clip);

}  // namespace slideshow
