#pragma once
// Where the player's PCM comes from. ClipSource is the real chain: a MemoryStream over the
// clip bytes feeding an MpegAudioDecoder; any other PcmSource can stand in for it.

#include <cstdint>
#include <memory>

#include "mpeg/mpeg_audio_decoder.h"
#include "platform/wave_device.h"
#include "stream/memory_stream.h"

namespace slideshow {

class PcmSource {
public:
    virtual ~PcmSource() = default;
    // Opens the clip of size bytes at data (which must outlive the reads) and returns the
    // format of its PCM, with the PCM byte count it expects to deliver in length (exact only
    // when the stream says it; the player reads until the source runs dry); null when the
    // clip can't be played.
    virtual std::unique_ptr<WaveFormat> openClip(const std::uint8_t* data, std::int32_t size,
                                                 int& length) = 0;
    // Up to count bytes of PCM into buffer; fewer (down to 0) once the clip runs dry.
    virtual int readPcm(std::uint8_t* buffer, int count) = 0;
};

// The 16-bit PCM format of a clip: mono or interleaved stereo at sampleRate.
WaveFormat pcmFormat(int sampleRate, bool stereo);

class ClipSource final : public PcmSource {
public:
    // Steps over leading ID3v2 tags, opens the decoder for 16-bit samples at the full rate
    // and the stream's own channel count.
    std::unique_ptr<WaveFormat> openClip(const std::uint8_t* data, std::int32_t size,
                                         int& length) override;
    int readPcm(std::uint8_t* buffer, int count) override;

private:
    MpegAudioDecoder decoder;  // its upstream is always clip
    MemoryStream clip;
};

}  // namespace slideshow
