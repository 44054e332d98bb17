/*
 * Turns XPM text into a grid of palette indices. readXpm first collects the quoted strings and
 * then reads them by position: one values line, the colour lines, then the pixel rows. The colour
 * lines fill a map from key character to palette index, and the rows are translated through that
 * map. The first problem found ends the parse with a message and no image.
 */
#include "indexed_image.h"

#include <charconv>
#include <map>

namespace slideshow {
namespace {

// The quoted strings of the source, in order; comments and C syntax around them are skipped.
std::vector<std::string_view> quotedStrings(std::string_view text) {
    std::vector<std::string_view> strings;
    std::size_t i = 0;
    while (i < text.size()) {
        // Comments are tested before quotes, so a quoted word inside a comment is not taken for a
        // string. An unterminated comment ends the scan.
        if (text.compare(i, 2, "/*") == 0) {
            std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
        } else if (text[i] == '"') {
            std::size_t end = text.find('"', i + 1);
            if (end == std::string_view::npos) break;
            // The views point into text, so the caller's buffer must outlive them.
            strings.push_back(text.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            ++i;
        }
    }
    return strings;
}

// Reads count decimal integers separated by spaces, such as "16 16 4 1". Text after the last one
// is ignored, and out may be partly filled when the result is false.
bool parseInts(std::string_view s, int* out, int count) {
    const char* p = s.data();
    const char* end = s.data() + s.size();
    for (int k = 0; k < count; ++k) {
        while (p < end && *p == ' ') ++p;
        auto [next, ec] = std::from_chars(p, end, out[k]);
        if (ec != std::errc()) return false;
        p = next;
    }
    return true;
}

std::optional<std::uint8_t> paletteIndex(std::string_view colour) {
    if (colour == "None") return transparentIndex;
    if (colour.size() != 7 || colour[0] != '#') return std::nullopt;
    std::uint32_t rgb = 0;
    auto [p, ec] = std::from_chars(colour.data() + 1, colour.data() + 7, rgb, 16);
    // Parsing must reach the seventh character, so "#12G456" is refused although its first digits
    // are valid.
    if (ec != std::errc() || p != colour.data() + 7) return std::nullopt;
    for (std::size_t k = 0; k < classicPalette.size(); ++k) {
        if (classicPalette[k] == rgb) return static_cast<std::uint8_t>(k);
    }
    return std::nullopt;
}

}  // namespace

XpmResult readXpm(std::string_view text) {
    auto strings = quotedStrings(text);
    if (strings.empty()) return {std::nullopt, "no XPM values found"};
    int values[4];
    if (!parseInts(strings[0], values, 4)) return {std::nullopt, "bad XPM values line"};
    const int width = values[0], height = values[1], colours = values[2], perPixel = values[3];
    if (width <= 0 || height <= 0 || width > 256 || height > 256) {
        return {std::nullopt, "unsupported size"};
    }
    if (perPixel != 1) return {std::nullopt, "only one character per pixel is supported"};
    // A 16x16 picture with 4 colours needs 1 + 4 + 16 = 21 strings. The exact match keeps every
    // strings[...] access below in range.
    if (colours <= 0 || strings.size() != static_cast<std::size_t>(1 + colours + height)) {
        return {std::nullopt, "colour or row count does not match the values line"};
    }

    std::map<char, std::uint8_t> key;
    for (int c = 0; c < colours; ++c) {
        std::string_view line = strings[1 + c];
        // "<char> c <colour>"
        if (line.size() < 5 || line.substr(1, 3) != " c ") {
            return {std::nullopt, "bad colour line: " + std::string(line)};
        }
        auto index = paletteIndex(line.substr(4));
        if (!index) return {std::nullopt, "colour not in the 16-colour palette: " + std::string(line)};
        // A key character defined twice keeps its last colour.
        key[line[0]] = *index;
    }

    IndexedImage image;
    image.width = width;
    image.height = height;
    image.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        std::string_view row = strings[1 + colours + y];
        if (row.size() != static_cast<std::size_t>(width)) {
            return {std::nullopt, "row " + std::to_string(y) + " has the wrong width"};
        }
        for (char ch : row) {
            auto it = key.find(ch);
            if (it == key.end()) return {std::nullopt, "undefined colour key in row " + std::to_string(y)};
            image.pixels.push_back(it->second);
        }
    }
    return {std::move(image), {}};
}

}  // namespace slideshow
