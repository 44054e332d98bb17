#pragma once
// Text for the wide-character calls of the Windows backend.

#include <string>
#include <string_view>

namespace slideshow::win32 {

// UTF-8 to UTF-16 and back, exactly: for paths and the program's own messages. Invalid UTF-8
// gives an empty text; an unpaired surrogate becomes U+FFFD.
std::wstring wideFromUtf8(std::string_view text);
std::string utf8FromWide(std::wstring_view text);

// A title or caption from a package, by the rule every backend shows them by (valid UTF-8,
// else Windows-1252); oneLine turns its line breaks into spaces.
std::wstring wideDisplayText(std::string_view bytes, bool oneLine = false);

}  // namespace slideshow::win32
