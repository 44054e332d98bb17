#pragma once

#include <cstdint>
#include <span>

namespace slideshow {

// The file extension for an MPEG audio clip: ".mp1", ".mp2" or ".mp3" after the layer of the
// first frame header behind any ID3v2 tags; ".mp3" when no header is found there.
const char* clipExtension(std::span<const std::uint8_t> clip);

}  // namespace slideshow
