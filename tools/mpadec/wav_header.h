#pragma once
// The header of a WAV file: PCM (16-bit, 44 bytes) or IEEE float (32-bit, format 3, with the
// fact chunk that non-PCM formats carry: 58 bytes).

#include <cstdint>
#include <vector>

namespace slideshow {

std::vector<std::uint8_t> makeWavHeader(int sampleRate, int channels, int bytesPerSample,
                                        std::uint32_t dataBytes);

}  // namespace slideshow
