/*
 * Joins a block of clip bytes to the decoder and describes the PCM that comes out. openClip puts
 * the stream over the bytes after the tags and opens the decoder on it; readPcm then pulls from
 * the decoder, so it needs an openClip that succeeded.
 */
#include "sound/clip_source.h"

#include <span>

#include "mpeg/id3_tags.h"

namespace slideshow {

namespace {

// The decoder's output choices for the wave device (the decoder takes them as numbers):
// 16-bit samples at the stream's full rate in the stream's own channels.
constexpr int sixteenBitSamples = 1;
constexpr int fullRate = 0;
constexpr int streamChannels = 0;

}  // namespace

WaveFormat pcmFormat(int sampleRate, bool stereo) {
    WaveFormat format;
    format.formatTag = 1;
    format.channels = stereo ? 2 : 1;
    format.samplesPerSec = static_cast<std::uint32_t>(sampleRate);
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<std::uint16_t>(format.channels * 16 / 8);
    // At 44100 Hz in stereo, blockAlign is 4 and this is 176400 bytes a second.
    format.avgBytesPerSec = format.blockAlign * format.samplesPerSec;
    format.cbSize = 0;
    return format;
}

std::unique_ptr<WaveFormat> ClipSource::openClip(const std::uint8_t* data, std::int32_t size,
                                                 int& length) {
    length = 0;
    if (data == nullptr || size <= 0) return nullptr;
    const auto audio = skipId3Tags({data, static_cast<std::size_t>(size)});
    // The decoder reads from clip, so it lets go first, before the stream is closed and pointed at
    // other bytes.
    decoder.close();
    clip.close();
    clip.open(audio.data(), static_cast<int>(audio.size()));
    int sampleRate = 0;
    int stereo = 0;
    if (decoder.openDecoder(clip, sampleRate, stereo, sixteenBitSamples, fullRate,
                            streamChannels) == -1) {
        return nullptr;
    }
    // A length that is unknown or negative is reported as 0, which doesn't mean failure; the null
    // return does.
    const int expected = decoder.control(CtlGetLength, nullptr, 0);
    length = expected > 0 ? expected : 0;
    return std::make_unique<WaveFormat>(pcmFormat(sampleRate, stereo != 0));
}

int ClipSource::readPcm(std::uint8_t* buffer, int count) {
    const int got = decoder.read(buffer, count);
    // An error from the decoder looks like a clip that has run dry.
    return got > 0 ? got : 0;
}

}  // namespace slideshow
