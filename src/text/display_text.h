#pragma once
// How the bytes of a title or caption become text on screen, the same on every backend: valid
// UTF-8 is read as UTF-8; anything else as Windows-1252, the code page packages written on
// Windows use.

#include <string>
#include <string_view>

namespace slideshow {

// The text as UTF-16 code units.
std::u16string displayText(std::string_view bytes);

// The text as UTF-8, for a page or a terminal.
std::string displayTextUtf8(std::string_view bytes);

// The same on one line: each line break (CR LF, CR or LF) becomes one space.
std::u16string oneLineDisplayText(std::string_view bytes);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool isValidUtf8(std::string_view bytes);

}  // namespace slideshow
