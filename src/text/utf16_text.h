#pragma once
// Text in UTF-16, as Windows' Notepad saves "Unicode" files, converted to UTF-8: captions are
// stored and shown as UTF-8.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace slideshow {

// Text that starts with a UTF-16 byte-order mark (little- or big-endian) as UTF-8, without the
// mark; a lone surrogate or a last odd byte becomes U+FFFD. None for text without the mark.
std::optional<std::string> utf16ToUtf8(std::span<const std::uint8_t> bytes);

}  // namespace slideshow
