#include "utf8_text.h"

#include <cstdint>

namespace slideshow {

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t count = 0;
        std::uint32_t value = 0, least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            count = 1, value = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            count = 2, value = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            count = 3, value = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (text.size() - i <= count) return false;
        for (std::size_t k = 1; k <= count; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = value << 6 | (next & 0x3F);
        }
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        i += count + 1;
    }
    return true;
}

std::size_t utf8Length(std::string_view text) {
    std::size_t length = 0;
    for (const char c : text) {
        length += (static_cast<std::uint8_t>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return length;
}

}  // namespace slideshow
