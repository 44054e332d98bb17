/*
 * Applies the colour profile embedded in a JPEG to its pixels. An empty result means either
 * converted or no profile found; text comes back only when the profile is unsupported.
 */
#include "srgb_pictures.h"

#include <vector>

#include "colour_profile.h"

namespace slideshow {

std::string applyColourProfile(std::span<const std::uint8_t> jpeg, std::uint8_t* pixels,
                               std::int32_t width, std::int32_t height, bool grey) {
    const std::vector<std::uint8_t> profile = embeddedColourProfile(jpeg);
    if (profile.empty()) return {};
    if (convertToSrgb(profile, pixels, width, height, grey) == ProfileConversion::unsupported) {
        return "its colour profile can't be applied; colours stay as stored";
    }
    return {};
}

}  // namespace slideshow
