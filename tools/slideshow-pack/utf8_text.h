#pragma once
// Titles and captions are stored as UTF-8. These tell whether a text is valid UTF-8 and how
// many characters it holds.

#include <cstddef>
#include <string_view>

namespace slideshow {

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
// above U+10FFFF.
bool isValidUtf8(std::string_view text);

// The number of characters (code points) of valid UTF-8; for invalid text, every byte that
// does not continue a character counts as one.
std::size_t utf8Length(std::string_view text);

}  // namespace slideshow
