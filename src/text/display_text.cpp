/*
 * Turns bytes of unknown encoding into text for display. The choice is made for the whole input:
 * displayText first walks it with isValidUtf8, and one malformed sequence sends every byte through
 * the Windows-1252 path instead. Both walks step by the length decodeUtf8 returns, so the second
 * relies on the first having ruled out length 0, which would not advance. displayTextUtf8 and
 * oneLineDisplayText build on displayText's result.
 */
#include "text/display_text.h"

#include <array>
#include <cstdint>

namespace slideshow {
namespace {

// Windows-1252's bytes 0x80 to 0x9F; the five it leaves unassigned keep their C1 values, as
// the system's own conversion does.
constexpr std::array<char16_t, 32> windows1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// The code point of the UTF-8 sequence at bytes[at], and its length; length 0 when malformed.
struct Decoded {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

// The caller guarantees at < bytes.size(). The lead byte gives the length and the top bits, then
// each following byte adds six more: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
Decoded decodeUtf8(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return {};
    }
    // Checked before the loop reads ahead, so a sequence cut off by the end counts as malformed.
    if (bytes.size() - at < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if ((next & 0xC0) != 0x80) return {};
        value = value << 6 | (next & 0x3F);
    }
    // C0 80 decodes to 0, below the 0x80 where two-byte forms start, and F4 90 80 80 gives
    // 0x110000; both are refused here.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
    return {value, length};
}

void appendUtf16(std::u16string& out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
    } else {
        // U+1F600 leaves 0xF600: its upper ten bits, 0x3D, make D83D and its lower ten, 0x200,
        // make DE00.
        const char32_t v = codePoint - 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    }
}

void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {  // a Windows-1252 character is within the basic plane
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const Decoded decoded = decodeUtf8(bytes, at);
        if (decoded.length == 0) return false;
        at += decoded.length;
    }
    return true;
}

std::u16string displayText(std::string_view bytes) {
    std::u16string text;
    // Enough for both paths: a byte yields at most one unit, and a four-byte sequence yields two.
    text.reserve(bytes.size());
    if (isValidUtf8(bytes)) {
        for (std::size_t at = 0; at < bytes.size();) {
            const Decoded decoded = decodeUtf8(bytes, at);
            appendUtf16(text, decoded.codePoint);
            at += decoded.length;
        }
        return text;
    }
    for (const char c : bytes) {
        // Goes through unsigned char because a signed char would be negative from 0x80 up and miss
        // the table.
        const auto byte = static_cast<unsigned char>(c);
        text.push_back(byte >= 0x80 && byte < 0xA0 ? windows1252High[byte - 0x80]
                                                    : static_cast<char16_t>(byte));
    }
    return text;
}

std::string displayTextUtf8(std::string_view bytes) {
    if (isValidUtf8(bytes)) return std::string(bytes);
    std::string text;
    text.reserve(2 * bytes.size());
    // Only malformed UTF-8 gets this far, so each unit stands for one byte and surrogate pairs
    // cannot occur.
    for (const char16_t unit : displayText(bytes)) appendUtf8(text, unit);
    return text;
}

std::u16string oneLineDisplayText(std::string_view bytes) {
    const std::u16string text = displayText(bytes);
    std::u16string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            line.push_back(u' ');
            // Skips the LF of a CR LF pair; LF followed by CR still makes two spaces.
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            line.push_back(text[i]);
        }
    }
    return line;
}

}  // namespace slideshow
