/*
 * Reads option text strictly: both parsers split it at a separator, pass the whole numbers to
 * parseDigits and give nullopt for anything malformed. Ranges are checked in 64 bits, before the
 * cast to 32 bits could lose digits.
 */
#include "show_options.h"

#include <limits>

namespace slideshow {

namespace {

constexpr std::int64_t maxSide = 65535;

// Digits only: no sign, no blanks, no leading '+'.
std::optional<std::int64_t> parseDigits(std::string_view text) {
    // Twelve digits stay below 10^12, so neither this loop nor the later multiplication by 10 can
    // overflow 64 bits.
    if (text.empty() || text.size() > 12) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<SlideArea> parseSlideArea(std::string_view text) {
    const std::size_t cross = text.find_first_of("xX");
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    const auto width = parseDigits(text.substr(0, cross));
    // A second cross stays in this part and fails as a non-digit, so "800x600x2" is refused.
    const auto height = parseDigits(text.substr(cross + 1));
    if (!width || !height || *width < 1 || *height < 1 || *width > maxSide ||
        *height > maxSide) {
        return std::nullopt;
    }
    return SlideArea{static_cast<std::int32_t>(*width), static_cast<std::int32_t>(*height)};
}

std::optional<std::int32_t> parseDelayTicks(std::string_view text) {
    const std::size_t point = text.find('.');
    // Without a point, npos makes this the whole text.
    const auto whole = parseDigits(text.substr(0, point));
    std::int64_t tenths = 0;
    if (point != std::string_view::npos) {
        const std::string_view fraction = text.substr(point + 1);
        if (fraction.size() != 1 || fraction[0] < '0' || fraction[0] > '9') {
            return std::nullopt;
        }
        tenths = fraction[0] - '0';
    }
    if (!whole) {
        return std::nullopt;
    }
    // "12.3" gives 12 * 10 + 3 = 123 ticks; ".5" and "2." are refused.
    const std::int64_t ticks = *whole * 10 + tenths;
    if (ticks > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(ticks);
}

}  // namespace slideshow
