#pragma once
// Where a player finds its show: a package appended to its own executable comes first (it is
// the show the executable was made to carry), then the package built in as a resource of this
// type and id. The build embeds the resource under the same name (cmake/resource_ids.cmake).

#include <string_view>

namespace slideshow {

inline constexpr std::string_view packageResourceType = "LISTIK";
inline constexpr int packageResourceId = 101;

}  // namespace slideshow
