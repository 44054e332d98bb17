/*
 * Counts the bytes that aren't continuations (10xxxxxx), so the two bytes C3 A9 count once.
 */
#include "utf8_text.h"

#include <cstdint>

namespace slideshow {

std::size_t utf8Length(std::string_view text) {
    std::size_t length = 0;
    for (const char c : text) {
        length += (static_cast<std::uint8_t>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return length;
}

}  // namespace slideshow
