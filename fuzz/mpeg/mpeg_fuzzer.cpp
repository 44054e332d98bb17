// Opens the decoder on arbitrary bytes and reads, peeks and seeks. The last eight bytes of an
// input choose the options and positions, so that a plain MPEG audio file is a good seed.

#include <cstddef>
#include <cstdint>

#include "mpeg/mpeg_audio_decoder.h"
#include "stream/memory_stream.h"

using namespace slideshow;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t paramBytes = 8;
    if (size < paramBytes) {
        return 0;
    }
    const std::uint8_t* p = data + size - paramBytes;
    MemoryStream source;
    source.open(data, static_cast<int>(size - paramBytes));

    static const int channelChoices[4] = {0, 1, 2, -2};
    MpegAudioDecoder decoder;
    decoder.control(CtlSetGapless, nullptr, (p[3] & 4) ? 0 : 1);
    int rate = 0;
    int stereo = 0;
    if (decoder.openDecoder(source, rate, stereo, p[0] & 1, p[1] % 3, channelChoices[p[2] & 3]) !=
        0) {
        return 0;
    }
    decoder.control(CtlSetQuickSeek, nullptr, p[3] & 1);
    if (p[3] & 2) {
        float gains[576];
        for (int i = 0; i < 576; ++i) {
            gains[i] = static_cast<float>((i + p[4]) % 7) * 0.25f;
        }
        decoder.control(CtlSetLineGains, gains, 0);
        const float matrix[9] = {0, 1, 0.5f, 1, 0, 0.5f, 0.25f, 0.75f, 2};
        decoder.control(CtlSetChannelMatrix, const_cast<float*>(matrix), 0);
        float volume = 3.0f;
        decoder.control(CtlSetVolume, &volume, 0);
    }

    static std::uint8_t buffer[4 * 9216];
    const int length = decoder.control(CtlGetLength, nullptr, 0);
    const int span = length + 9216;
    decoder.read(buffer, 1 + p[4] * 37);
    decoder.peek(buffer, 1 + p[5] * 61);
    decoder.seek(((p[5] << 8) | p[6]) * 131 % span);
    decoder.read(buffer, sizeof buffer);
    decoder.seek((p[7] * 4099) % span);
    // Read to the end; the cap keeps a runaway stream from hanging the fuzzer.
    for (int i = 0; i < 4096 && decoder.read(buffer, sizeof buffer) > 0; ++i) {
    }
    decoder.seek(0);
    decoder.read(buffer, 9216);
    return 0;
}
