/*
 * Builds the 44-byte header field by field and appends the samples, with every number going
 * through one little-endian writer.
 */
#include "support/wave_file.h"

namespace slideshow::test {

std::vector<std::uint8_t> wavFile(std::span<const std::int16_t> pcm, int rate, int channels) {
    std::vector<std::uint8_t> out;
    auto put = [&out](std::uint32_t value, int bytes) {
        // Shifting makes the byte order independent of the host: put(0x1234, 2) appends 34, then
        // 12.
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 bytes: 4 samples give dataBytes 8, size 44 and a 52-byte
    // file.
    put(36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);  // PCM
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate * channels * 2), 4);
    put(static_cast<std::uint32_t>(channels * 2), 2);
    put(16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(dataBytes, 4);
    for (std::int16_t v : pcm) put(static_cast<std::uint16_t>(v), 2);
    return out;
}

}  // namespace slideshow::test
