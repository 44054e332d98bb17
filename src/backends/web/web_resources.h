#pragma once
// The artwork built into the web player: the bitmaps (type "BITMAP") as the bytes of their
// .bmp files. The page carries the show itself.

#include <cstdint>
#include <span>
#include <string_view>

namespace slideshow {

inline constexpr std::string_view bitmapResourceType = "BITMAP";

// The built-in resource of that type and id; empty when there is none.
std::span<const std::uint8_t> findWebResource(std::string_view type, int id);

}  // namespace slideshow
