/*
 * Converts marked UTF-16 text to UTF-8. The first two bytes settle the byte order or end the
 * conversion; after them the text is read in two-byte units, surrogate pairs are joined, and each
 * code point is appended as one to four bytes. Damage after the mark does not fail the call, it
 * becomes the replacement character.
 */
#include "text/utf16_text.h"

#include <cstdint>

namespace slideshow {

namespace {

constexpr char32_t replacement = 0xFFFD;

void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::optional<std::string> utf16ToUtf8(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2) return std::nullopt;
    const bool little = bytes[0] == 0xFF && bytes[1] == 0xFE;
    if (!little && !(bytes[0] == 0xFE && bytes[1] == 0xFF)) return std::nullopt;
    auto unitAt = [&](std::size_t at) {
        return static_cast<char16_t>(little ? bytes[at] | bytes[at + 1] << 8
                                            : bytes[at] << 8 | bytes[at + 1]);
    };
    std::string text;
    std::size_t at = 2;
    for (; at + 1 < bytes.size(); at += 2) {
        const char16_t unit = unitAt(at);
        // The size test makes sure a whole second unit follows; a high surrogate without one
        // counts as lone.
        if (unit >= 0xD800 && unit < 0xDC00 && at + 3 < bytes.size()) {
            const char16_t low = unitAt(at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                appendUtf8(0x10000 + ((char32_t{unit} - 0xD800) << 10) + (low - 0xDC00), text);
                at += 2;
                continue;
            }
        }
        // After an unpaired high surrogate the next unit is still read on its own.
        appendUtf8(unit >= 0xD800 && unit < 0xE000 ? replacement : char32_t{unit}, text);
    }
    if (at < bytes.size()) appendUtf8(replacement, text);
    return text;
}

}  // namespace slideshow
