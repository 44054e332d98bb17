#pragma once
// The tags that may stand before the first frame of an MPEG audio clip (ID3v2) or after its
// last (ID3v1, APE, Lyrics3, another ID3v2).

#include <cstdint>
#include <span>

namespace slideshow {

// Bytes of an ID3v2 tag header.
inline constexpr std::size_t id3HeaderBytes = 10;

// The whole size of the ID3v2 tag whose 10-byte header is at head, 0 when head is no tag
// header. A tag occupies its header plus the size in its bytes 6 to 9, seven bits each, most
// significant first (the bytes are taken whole, as the player always has); a version 4 tag
// with the footer flag (bit 4 of byte 5) has a 10-byte footer after it.
std::uint64_t id3TagBytes(std::span<const std::uint8_t, id3HeaderBytes> head);

// The clip after every leading ID3v2 tag. A tag whose header or size runs past the end of the
// clip leaves nothing to play: the result is empty. (The decoder's probe steps over the junk
// after a tag whose size falls a little short.)
std::span<const std::uint8_t> skipId3Tags(std::span<const std::uint8_t> clip);

// Whether bytes begin a tag that may follow the last frame: ID3v1 "TAG", "APETAGEX",
// "LYRICSBEGIN" or another ID3v2 "ID3".
bool startsTrailingTag(std::span<const std::uint8_t> bytes);

}  // namespace slideshow
