/*
 * Fills a fixed 44-byte WAV header at hard-coded offsets, with numbers stored lowest byte first
 * whatever the byte order of the machine.
 */
#include "wav_header.h"

#include <cstring>

namespace slideshow {

namespace {

void put32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void put16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

std::array<std::uint8_t, 44> makeWavHeader(int sampleRate, int channels, int bytesPerSample,
                                           std::uint32_t dataBytes) {
    std::array<std::uint8_t, 44> h{};
    const auto blockAlign = static_cast<std::uint32_t>(channels * bytesPerSample);
    std::memcpy(h.data(), "RIFF", 4);
    // Counts what follows the first 8 bytes: 44 - 8 = 36 header bytes plus the samples. A
    // dataBytes above 0xFFFFFFDB would wrap around.
    put32(h.data() + 4, 36 + dataBytes);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    put32(h.data() + 16, 16);
    put16(h.data() + 20, bytesPerSample == 4 ? 3 : 1);  // IEEE float or PCM
    put16(h.data() + 22, static_cast<std::uint32_t>(channels));
    put32(h.data() + 24, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: 44100 Hz in 16-bit stereo has a block of 4 bytes and gives 176400.
    put32(h.data() + 28, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    put16(h.data() + 32, blockAlign);
    put16(h.data() + 34, static_cast<std::uint32_t>(8 * bytesPerSample));
    std::memcpy(h.data() + 36, "data", 4);
    put32(h.data() + 40, dataBytes);
    return h;
}

}  // namespace slideshow
