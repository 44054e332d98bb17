#pragma once
// Titles and captions are stored as UTF-8. isValidUtf8 (from the players' text rule) tells
// whether a text is valid UTF-8; utf8Length how many characters it holds.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "text/display_text.h"
#include "text/utf16_text.h"

namespace slideshow {

// The number of characters (code points) of valid UTF-8; for invalid text, every byte that
// does not continue a character counts as one.
std::size_t utf8Length(std::string_view text);

}  // namespace slideshow
