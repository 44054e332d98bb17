/*
 * Opens a decoder on the stream, copies the format its probe found, then reads the PCM to the end
 * to count the samples really delivered. A second function words the result as one line. Gapless
 * is set before the opening because the trim is worked out there.
 */
#include "mpeg/stream_summary.h"

#include <cstdio>
#include <memory>
#include <new>

#include "mpeg/mpeg_audio_decoder.h"

namespace slideshow {

const char* mpegVersionName(int versionShift) {
    switch (versionShift) {
    case 0: return "MPEG-1";
    case 1: return "MPEG-2";
    default: return "MPEG-2.5";
    }
}

StreamSummary summariseStream(Stream& stream, bool gapless) {
    StreamSummary s;
    // A failed allocation gives null, and the caller gets the default summary: not decodable,
    // failure None.
    const std::unique_ptr<MpegAudioDecoder> decoder(new (std::nothrow) MpegAudioDecoder);
    if (!decoder) return s;
    decoder->control(CtlSetGapless, nullptr, gapless ? 1 : 0);
    int rate = 0;
    int stereo = 0;
    if (decoder->openDecoder(stream, rate, stereo, 1, 0, 0) != 0) {
        s.failure = decoder->probeResult().failure;
        // The opening can also fail after the probe has recorded no failure, for example at the
        // first header; a refusal still needs a reason.
        if (s.failure == ProbeFailure::None) s.failure = ProbeFailure::NoFrames;
        return s;
    }
    const ProbeResult& probe = decoder->probeResult();
    s.decodable = true;
    s.layer = probe.layer;
    s.versionShift = probe.versionShift;
    s.sampleRate = rate;
    s.channels = stereo ? 2 : 1;
    s.bitrate = probe.bitrate;
    const VbrHeader& vbr = probe.vbr;
    const bool variable = vbr.kind == VbrHeader::Kind::Xing || vbr.kind == VbrHeader::Kind::Vbri;
    // An exact length implies a frame count above zero, so seconds below is not zero; the byte
    // test keeps audioBytes positive.
    if (variable && decoder->lengthIsExact() &&
        vbr.bytes > probe.audioStart - probe.firstFrame) {
        // The mean over the whole stream: its audio bytes over its playing time.
        const int frameSamples = probe.layer == 2 && probe.versionShift != 0 ? 576 : 1152;
        const double seconds = static_cast<double>(vbr.frames) * frameSamples / probe.sampleRate;
        // The header's byte count starts at firstFrame, so the bytes before the first audio frame
        // come off. 1000 frames of 1152 samples at 44100 Hz last 26.122 s; 417959 audio bytes then
        // give 128000 bit/s.
        const double audioBytes = vbr.bytes - (probe.audioStart - probe.firstFrame);
        s.bitrate = static_cast<int>(audioBytes * 8 / seconds + 0.5);
    }
    s.header = probe.vbr.kind;
    s.lengthFromHeader = decoder->lengthIsExact();
    s.encoderDelay = probe.vbr.encoderDelay;
    s.encoderPadding = probe.vbr.encoderPadding;
    s.gaplessTrimmed = decoder->trimmedStartSamples() > 0;
    s.reportedBytes = decoder->control(CtlGetLength, nullptr, 0);
    std::uint8_t pcm[MpegAudioDecoder::pcmBlockCapacity];
    long long bytes = 0;
    for (int got = 0; (got = decoder->read(pcm, sizeof pcm)) > 0;) bytes += got;
    // Two bytes per 16-bit sample: 4608 stereo bytes are 1152 samples per channel.
    s.samples = bytes / (2 * s.channels);
    // Asked after the read loop, since bitrateChanged() covers only the frames read so far.
    s.vbr = variable || probe.bitrateVaries || decoder->bitrateChanged();
    return s;
}

std::string describeSummary(const StreamSummary& s) {
    // Returning here also keeps the default sampleRate of 0 out of the division below.
    if (!s.decodable) return describeProbeFailure(s.failure);
    const char* source = !s.lengthFromHeader                 ? "by decoding"
                         : s.header == VbrHeader::Kind::Vbri ? "from the VBRI header"
                         : s.header == VbrHeader::Kind::Info ? "from the Info header"
                                                             : "from the Xing header";
    const char* layer = s.layer == 0 ? "I" : s.layer == 1 ? "II" : "III";
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s Layer %s, %d Hz, %d channel%s, %s %d kbit/s, %.3f s (%lld samples, "
                  "length %s)",
                  mpegVersionName(s.versionShift), layer, s.sampleRate, s.channels,
                  s.channels == 1 ? "" : "s", s.vbr ? "VBR, about" : "CBR", s.bitrate / 1000,
                  static_cast<double>(s.samples) / s.sampleRate, s.samples, source);
    return line;
}

}  // namespace slideshow
