#pragma once
// The 44-byte header of a PCM (16-bit) or IEEE float (32-bit) WAV file.

#include <array>
#include <cstdint>

namespace slideshow {

std::array<std::uint8_t, 44> makeWavHeader(int sampleRate, int channels, int bytesPerSample,
                                           std::uint32_t dataBytes);

}  // namespace slideshow
