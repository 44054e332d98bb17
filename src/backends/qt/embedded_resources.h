#pragma once
// The resources built into the player executable: the default show (its type and id in
// show/package_resource.h), the bitmaps (type "BITMAP") and the icons (type "ICON"), as the
// bytes of their files.

#include <cstdint>
#include <span>
#include <string_view>

namespace slideshow {

struct EmbeddedResource {
    std::string_view type;
    int id;
    std::span<const std::uint8_t> bytes;
};

inline constexpr std::string_view bitmapResourceType = "BITMAP";
inline constexpr std::string_view iconResourceType = "ICON";

// Every built-in resource; the bytes live as long as the program.
std::span<const EmbeddedResource> embeddedResources();

// The built-in resource of that type and id; empty when there is none.
std::span<const std::uint8_t> findEmbeddedResource(std::string_view type, int id);

}  // namespace slideshow
