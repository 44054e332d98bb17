/*
 * Finds where the audio starts by hopping from one leading ID3v2 tag to the next.
 */
#include "sound/id3_tags.h"

namespace slideshow {

namespace {

constexpr std::size_t tagHeaderSize = 10;

bool startsWithTag(std::span<const std::uint8_t> clip) {
    return clip.size() >= 3 && clip[0] == 'I' && clip[1] == 'D' && clip[2] == '3';
}

}  // namespace

std::span<const std::uint8_t> skipId3Tags(std::span<const std::uint8_t> clip) {
    while (startsWithTag(clip)) {
        if (clip.size() < tagHeaderSize) return {};
        // Size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the tag takes 267 bytes with its
        // header. The sum is at least 10, so each pass shortens the clip.
        const std::uint64_t tagSize = tagHeaderSize + (std::uint64_t{clip[6]} << 21) +
                                      (std::uint64_t{clip[7]} << 14) +
                                      (std::uint64_t{clip[8]} << 7) + clip[9] +
                                      (clip[3] == 4 && (clip[5] & 0x10) ? tagHeaderSize : 0);
        if (tagSize > clip.size()) return {};
        clip = clip.subspan(static_cast<std::size_t>(tagSize));
    }
    return clip;
}

}  // namespace slideshow
