#pragma once
// Stepping over the ID3v2 tags at the start of an MPEG audio clip.

#include <cstdint>
#include <span>

namespace slideshow {

// The clip after every leading ID3v2 tag. A tag occupies 10 bytes of header plus the size in
// its bytes 6 to 9, seven bits each, most significant first (the bytes are taken whole, as
// the player always has); a version 4 tag with the footer flag has a 10-byte footer after
// it. A tag whose header or size runs past the end of the clip leaves nothing to play: the
// result is empty. (The decoder's probe steps over the junk after a tag whose size falls a
// little short.)
std::span<const std::uint8_t> skipId3Tags(std::span<const std::uint8_t> clip);

}  // namespace slideshow
