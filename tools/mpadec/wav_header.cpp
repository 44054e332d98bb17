/*
 * Builds a complete WAV header in memory, with the data size given by the caller, who writes the
 * samples after it. The sample width alone picks the layout: four bytes mean float, anything else
 * PCM. Fields are stored byte by byte in little-endian order, so the result does not depend on the
 * host.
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

std::vector<std::uint8_t> makeWavHeader(int sampleRate, int channels, int bytesPerSample,
                                        std::uint32_t dataBytes) {
    const bool isFloat = bytesPerSample == 4;
    // The float format's fmt chunk ends with a cbSize of 0; a fact chunk gives the length.
    const std::uint32_t fmtBytes = isFloat ? 18 : 16;
    const std::uint32_t factBytes = isFloat ? 12 : 0;
    // RIFF header 12, fmt chunk header 8, its body, the optional fact chunk, data chunk header 8:
    // 44 bytes for PCM, 58 for float.
    std::vector<std::uint8_t> h(12 + 8 + fmtBytes + factBytes + 8);
    const auto blockAlign = static_cast<std::uint32_t>(channels * bytesPerSample);
    std::uint8_t* p = h.data();
    std::memcpy(p, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: PCM with 1000 data bytes gives 44 - 8 + 1000
    // = 1036.
    put32(p + 4, static_cast<std::uint32_t>(h.size()) - 8 + dataBytes);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    put32(p + 16, fmtBytes);
    put16(p + 20, isFloat ? 3 : 1);  // IEEE float or PCM
    put16(p + 22, static_cast<std::uint32_t>(channels));
    put32(p + 24, static_cast<std::uint32_t>(sampleRate));
    put32(p + 28, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    put16(p + 32, blockAlign);
    put16(p + 34, static_cast<std::uint32_t>(8 * bytesPerSample));
    p += 20 + fmtBytes;
    if (isFloat) {
        put16(p - 2, 0);  // cbSize
        std::memcpy(p, "fact", 4);
        put32(p + 4, 4);
        // Zero channels would make blockAlign 0, hence the guard on the division.
        put32(p + 8, blockAlign != 0 ? dataBytes / blockAlign : 0);  // sample frames
        p += factBytes;
    }
    std::memcpy(p, "data", 4);
    put32(p + 4, dataBytes);
    return h;
}

}  // namespace slideshow
