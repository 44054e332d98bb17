#pragma once
// The colour profile (ICC) a JPEG carries, and turning decoded pixels into sRGB through it, so
// that a picture made in another colour space (AdobeRGB, Display P3) shows its colours on
// players that take every picture as sRGB.

#include <cstdint>
#include <span>
#include <vector>

namespace slideshow {

// The profile of the picture's APP2 "ICC_PROFILE" segments, joined in their order; empty when
// there is none or its pieces are not all there.
std::vector<std::uint8_t> embeddedColourProfile(std::span<const std::uint8_t> jpeg);

enum class ProfileConversion {
    converted,    // the pixels are sRGB now
    unsupported,  // the profile can't be read, or is not one for the pixels' colour space
};

// Converts width x height pixels (blue, green, red, unused) from the profile's space to sRGB,
// in place. grey: the pictures' samples are grey (blue = green = red).
ProfileConversion convertToSrgb(std::span<const std::uint8_t> profile, std::uint8_t* pixels,
                                std::int32_t width, std::int32_t height, bool grey);

}  // namespace slideshow
