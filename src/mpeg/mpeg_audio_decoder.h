#pragma once
// MpegAudioDecoder: a Stream that reads MPEG audio (Layers I, II and III) from an upstream
// Stream and delivers PCM, one block of 1152 samples per channel at a time.
//
// The decoder is the Stream role, the block loop over the stages and the controls; it owns
// the stages' states: the frame reader, the block and stream length, the Layer I/II, Layer
// III, mixing and synthesis states, and the subband and PCM blocks. Everything is a fixed
// member; nothing is allocated while decoding.

#include <cstdint>

#include "mpeg/frame_probe.h"
#include "mpeg/header_reader.h"
#include "mpeg/layer12.h"
#include "mpeg/layer3_state.h"
#include "mpeg/stream_length.h"
#include "mpeg/synthesis.h"
#include "mpeg/synthesis_mix.h"
#include "stream/stream.h"

namespace slideshow {

// Control codes of the decoder, answered by MpegAudioDecoder::control.
inline constexpr int CtlSetVolume = 4096;         // pointer: float, or null for 1.0
inline constexpr int CtlSetChannelMatrix = 4097;  // pointer: 9 floats, or null
inline constexpr int CtlSetSubbandGains = 4098;   // pointer: 32 floats, or null
inline constexpr int CtlSetLineGains = 4099;      // pointer: 576 floats, or null
inline constexpr int CtlSetQuickSeek = 4100;      // value; returns the previous setting
inline constexpr int CtlGetQuickSeek = 4101;
// value: 1 (the default) drops the encoder delay and padding that a LAME tag records, from
// the next opening on; 0 keeps every sample. Returns the previous setting.
inline constexpr int CtlSetGapless = 4102;

class MpegAudioDecoder : public Stream {
public:
    // The bytes of one PCM block at most (4-byte samples, 2 channels, 1152 samples).
    static constexpr int pcmBlockCapacity = 9216;

    MpegAudioDecoder() = default;
    ~MpegAudioDecoder() override = default;

    // Opens the decoder on upstream, which must be open and readable; the probe finds where
    // its MPEG audio begins (probeStream). sixteenBit: 16-bit samples, else 32-bit float on
    // the 16-bit scale. downsample: 0..2 (full, half, quarter rate). channels: 0 as the
    // stream, 1 mono, 2 stereo, -2 mono mix on both outputs. sampleRate receives the PCM
    // rate, stereo 1 for two channels. Returns 0, or -1 when the stream is refused (the
    // decoder then stays closed; probeResult says why).
    int openDecoder(Stream& upstream, int& sampleRate, int& stereo, int sixteenBit,
                    int downsample, int channels);

    int control(int code, void* pointer, int value) override;

    // What the probe found when the decoder was last opened (or refused): where the audio
    // begins, the first frame's fields, and a Xing/Info/VBRI header.
    const ProbeResult& probeResult() const { return probe; }
    // Whether the reported length is exact: it comes from a Xing/Info/VBRI frame count.
    bool lengthIsExact() const { return length.lengthExact != 0; }
    // Whether a frame read so far had another bitrate than the first.
    bool bitrateChanged() const { return frames.reference.bitrateVaried != 0; }
    // Samples per channel dropped at the start for the encoder and decoder delay; 0 when no
    // gapless trim applies.
    int trimmedStartSamples() const { return length.trimStartSamples; }

protected:
    int rawRead(void* buffer, int count) override;
    int rawPeek(void* buffer, int count) override;
    int rawSeek(int target) override;

private:
    // The block layer under the Stream slots: positions count every sample the decoder
    // makes, from the first audio frame on, before the gapless trim. A null buffer discards.
    int readUntrimmed(std::uint8_t* buffer, int count);
    int seekUntrimmed(int target);
    int untrimmedPosition() const { return (blockNumber - 1) * blockBytes + blockReadPos; }
    // Bytes a read at the current position may deliver: up to the trimmed end, and while it
    // is not known whether frames follow the counted ones, up to the end of the last counted
    // block. Once that block has been decoded, looks for a frame after it: if one follows,
    // the count did not end the stream and the end is not trimmed.
    int allowedBytes(int count);

    // The block loop: decodes one block into destination (pcmBlock, a caller's buffer, or
    // null to run the filterbank and discard the PCM). Returns false when no block was made.
    bool decodeBlock(std::uint8_t* destination);
    // The opening's part of the first block: the probe, the first header, the block length.
    bool openFirstBlock();

    // Input and frame header.
    FrameReader frames;
    // Block and stream length.
    BlockLength blocks;
    StreamLength length;

    // Decoder stream.
    int opening = 0;
    int upstreamNotSeekable = 0;
    int quickSeek = 0;
    int blockNumber = 0;
    int blockReadPos = 0;
    int pcmBlockHeld = 0;  // 1 when pcmBlock holds block blockNumber - 1
    int blockBytes = 0;
    int gapless = 1;
    int endReached = 0;
    ProbeResult probe;

    // The layer, mixing and synthesis stages, and the block between them.
    Layer12State layer12;
    Layer3State layer3;
    MixState mix;
    SynthesisState synthesis;
    alignas(32) SubbandBlock subbandSamples = {};
    alignas(32) std::uint8_t pcmBlock[pcmBlockCapacity] = {};
};

}  // namespace slideshow
