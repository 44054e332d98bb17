#pragma once
// Reads a number from the start of a text the way "%d" input does: blanks first, an optional
// sign, then decimal digits up to the first other character.

#include <optional>
#include <string_view>

namespace slideshow {

// The number, or none when the text holds no digits where the number should start. A value
// beyond the int range gives the nearest end of that range.
std::optional<int> scanInteger(std::string_view text);

}  // namespace slideshow
