#pragma once
// Makes the benchmark clip: a generated stereo signal encoded by twolame as Layer II.

#include <cstdint>
#include <string>
#include <vector>

namespace slideshow::bench {

// Encodes `seconds` of a generated 44.1 kHz stereo signal at `kbps` and returns the
// bitstream; empty when twolame is missing or fails. The files live in a temporary folder.
std::vector<std::uint8_t> makeLayer2Clip(int seconds, int kbps);

}  // namespace slideshow::bench
