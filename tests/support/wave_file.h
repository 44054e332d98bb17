#pragma once
// Canonical 16-bit PCM WAV files, the input the encoders read their format from.

#include <cstdint>
#include <span>
#include <vector>

namespace slideshow::test {

// A WAV file of interleaved samples.
std::vector<std::uint8_t> wavFile(std::span<const std::int16_t> pcm, int rate, int channels);

}  // namespace slideshow::test
