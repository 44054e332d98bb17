#pragma once
// Builds the bytes of a show package: header, entry table, then the bodies in row order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "show/show_settings.h"

namespace slideshow {

// The largest package: its offsets and lengths are signed 32-bit values.
inline constexpr std::uint64_t maxPackageSize = 0x7FFFFFFF;

// The bytes of a package beyond its slides' texts, pictures and clips: the header, and per
// slide a row of the entry table and four length words.
inline constexpr std::uint64_t packageFixedSize = 108;
inline constexpr std::uint64_t packageSizePerSlide = 16 + 16;

struct PackageSlide {
    std::string name;                    // stored with its NUL
    std::optional<std::string> caption;  // stored with its NUL; absent = captionLength 0
    std::vector<std::uint8_t> picture;
    std::vector<std::uint8_t> sound;     // empty = no clip
};

struct PackageContents {
    std::int32_t defaultWidth = 800;
    std::int32_t defaultHeight = 600;
    std::int32_t delayTicks = 10;
    std::uint32_t headerColor = 0x00FFFFFF;
    std::int32_t synchronize = 1;
    std::string title = "SlideShow";
    std::vector<PackageSlide> slides;
    // Stored in the settings block after the last body; none: the package has no block.
    std::optional<ShowSettings> settings;
};

struct PackageWriteResult {
    std::vector<std::uint8_t> bytes;  // the package, when error is empty
    std::string error;                // what made the contents unwritable
};

// Fails when the title is over 79 bytes, a text holds a NUL, or the package would not fit the
// signed 32-bit offsets of its layout.
PackageWriteResult writePackage(const PackageContents& contents);

// The same, releasing each slide's pictures and clips as soon as they are copied, so that a
// large show is not held twice in memory.
PackageWriteResult writePackage(PackageContents&& contents);

}  // namespace slideshow
