/*
 * Recognises tags by their leading bytes and steps over the ones in front of a clip: skipId3Tags
 * sizes each tag with id3TagBytes and cuts it off until the rest no longer starts with "ID3".
 */
#include "mpeg/id3_tags.h"

#include <cstring>

namespace slideshow {

namespace {

bool startsWithTag(std::span<const std::uint8_t> clip) {
    return clip.size() >= 3 && clip[0] == 'I' && clip[1] == 'D' && clip[2] == '3';
}

bool startsWith(std::span<const std::uint8_t> bytes, const char* text) {
    const std::size_t n = std::strlen(text);
    return bytes.size() >= n && std::memcmp(bytes.data(), text, n) == 0;
}

}  // namespace

bool startsTrailingTag(std::span<const std::uint8_t> bytes) {
    return startsWith(bytes, "TAG") || startsWith(bytes, "APETAGEX") ||
           startsWith(bytes, "LYRICSBEGIN") || startsWith(bytes, "ID3");
}

std::uint64_t id3TagBytes(std::span<const std::uint8_t, id3HeaderBytes> t) {
    if (!startsWithTag(t)) return 0;
    const bool footer = t[3] == 4 && (t[5] & 0x10) != 0;
    // Size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the tag takes 267 bytes, or 277 with a
    // footer.
    return id3HeaderBytes + (std::uint64_t{t[6]} << 21) + (std::uint64_t{t[7]} << 14) +
           (std::uint64_t{t[8]} << 7) + t[9] + (footer ? id3HeaderBytes : 0);
}

std::span<const std::uint8_t> skipId3Tags(std::span<const std::uint8_t> clip) {
    while (startsWithTag(clip)) {
        if (clip.size() < id3HeaderBytes) return {};
        const std::uint64_t tagSize = id3TagBytes(clip.first<id3HeaderBytes>());
        if (tagSize > clip.size()) return {};
        // A matched tag counts at least its 10 header bytes, so every pass shortens the clip and
        // the loop ends.
        clip = clip.subspan(static_cast<std::size_t>(tagSize));
    }
    return clip;
}

}  // namespace slideshow
