#pragma once
// MpegAudioDecoder: a Stream that reads MPEG audio (Layers I, II and III) from an upstream
// Stream and delivers PCM, one block of 1152 samples per channel at a time.
//
// The decoder's state is grouped by stage: the input buffer and bit reader, the current and
// reference frame header, the block arithmetic, the PCM block, the Layer I/II scratch, the
// synthesis filterbank and the Layer III state. Everything is a fixed member; nothing is
// allocated while decoding.

#include <cstdint>

#include "mpeg/frame_header.h"
#include "mpeg/layer12.h"
#include "mpeg/layer3_state.h"
#include "mpeg/synthesis.h"
#include "sound/stream.h"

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

// Samples by which the Layer III decoder's output lags its input: the hybrid filterbank's
// overlap and the polyphase synthesis (measured against lame's encodes).
inline constexpr int layer3DecoderDelay = 529;

class MpegAudioDecoder : public Stream {
public:
    // Compressed input held at once, and the bytes of one PCM block at most
    // (4-byte samples, 2 channels, 1152 samples).
    static constexpr int inputCapacity = 16384;
    static constexpr int pcmBlockCapacity = 9216;
    // Zero bytes after the input buffer: a damaged frame can make the layer decoders read up
    // to about 4.5 KiB past the header that started it before the position is set to the
    // frame's end, and the bit reader always fetches three bytes.
    static constexpr int inputGuard = 8192;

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
    bool lengthIsExact() const { return lengthExact != 0; }
    // Whether a frame read so far had another bitrate than the first.
    bool bitrateChanged() const { return bitrateVaried != 0; }
    // Samples per channel dropped at the start for the encoder and decoder delay; 0 when no
    // gapless trim applies.
    int trimmedStartSamples() const { return trimStartSamples; }

protected:
    // Stream slots.
    int rawRead(void* buffer, int count) override;
    int rawPeek(void* buffer, int count) override;
    int rawSeek(int target) override;

    // The block layer under the slots: positions count every sample the decoder makes, from
    // the first audio frame on, before the gapless trim. A null buffer discards.
    int readUntrimmed(std::uint8_t* buffer, int count);
    int seekUntrimmed(int target);
    int untrimmedPosition() const { return (blockNumber - 1) * blockBytes + blockReadPos; }
    // Bytes a read at the current position may still deliver before the trimmed end.
    int allowedBytes(int count) const;
    // Sets the length, the gapless trim and the seek origin from the probe, once the first
    // block has fixed the output format.
    void setStreamLength();
    // Upstream byte position of block k.
    long long blockPosition(int k) const;

    // Input buffer, bit reader and headers.
    void resetInput();
    void refillInput();
    bool findSync();
    bool plausibleHeader(const std::uint8_t* bytes) const;
    bool readHeader(bool makeReference);

    // The n (0..17) bits at the bit reader's position, most significant first. The four
    // bytes from the position's byte are read as one big-endian word (the buffers have room
    // after their data), so no bit at all is read one by one.
    unsigned readBits(int n) {
        if (n == 0) {
            return 0;
        }
        const int p = *bitCursor;
        const std::uint8_t* q = bitBase + (p >> 3);
        const std::uint32_t word = (std::uint32_t{q[0]} << 24) | (std::uint32_t{q[1]} << 16) |
                                   (std::uint32_t{q[2]} << 8) | std::uint32_t{q[3]};
        *bitCursor = p + n;
        return static_cast<unsigned>((word << (p & 7)) >> (32 - n));
    }
    unsigned readBit() {
        const int p = *bitCursor;
        *bitCursor = p + 1;
        return (bitBase[p >> 3] >> (7 - (p & 7))) & 1u;
    }

    // Block arithmetic for the reference layer; bitrate in bit/s, 0 = none.
    void setLayer1BlockLength(int bitrate);
    void setLayer2BlockLength(int bitrate);
    void setLayer3BlockLength(int bitrate);
    void setBlockLength(int unit, long long numerator);

    // Frame loop: decodes one block into destination (pcmBlock, a caller's buffer, or null
    // to run the filterbank and discard the PCM). Returns false when no block was produced.
    bool decodeBlock(std::uint8_t* destination);
    void primeLayer3(int deficit);

    // Controls.
    void setChannelMatrix(const float* values);
    void setSubbandGains(const float* values);
    void setLayer3Gains(const float* values);

    // Layers I and II.
    void decodeLayer1Block();
    void decodeLayer2Block();
    void decodeLayer1Frame(int firstSlot);

    // Synthesis filterbank.
    int initSynthesis();
    void resetSynthesis();
    void synthesiseBlock(std::uint8_t* destination);
    void mixTimeSlot(float* left, float* right, int n);

    // Layer III (defined in the layer3_* files).
    void decodeLayer3Frame();
    void readLayer3SideInfo(Layer3SideInfo* info);
    void setUpLayer3Stream();
    void readScaleFactors(const Layer3GranuleInfo& info, int* scaleFactors);
    void decodeHuffmanLines(const Layer3GranuleInfo& info, float* lines);
    void requantiseLines(const Layer3GranuleInfo& info, float* lines, const int* scaleFactors);
    void processJointStereo(const Layer3GranuleInfo& rightInfo, float (*lines)[576],
                            const int* rightScaleFactors);
    void hybridFilterbank(const Layer3GranuleInfo& info, float (*out)[32], float* overlap,
                          float* lines);

    // Input layer.
    Stream* upstream = nullptr;  // not owned
    int inputSize = inputCapacity;
    int inputFill = 0;
    int inputBitPos = 0;
    int refillLimit = inputCapacity;
    const std::uint8_t* bitBase = inputBuffer;
    int* bitCursor = &inputBitPos;

    // The current header and the reference taken from the first one.
    FrameHeader header;
    int refVersionShift = 0;
    int refLayer = 0;
    int refSampleRateIndex = 0;
    int refModeClass = 0;
    // Set while a header that must match the reference is searched for: a run of sync bytes
    // then keeps only an early header of the reference's version, layer and sample rate.
    bool syncWantsReference = false;

    // Block arithmetic.
    int blockUnit = 1;
    int blockQuotient = 0;
    int blockRemainder = 0;
    int sampleRate = 0;
    int primeBlocks = 0;

    // Decoder stream.
    int opening = 0;
    int upstreamNotSeekable = 0;
    int quickSeek = 0;
    int probedBitrate = 0;
    int blockNumber = 0;
    int blockReadPos = 0;
    int pcmBlockHeld = 0;  // 1 when pcmBlock holds block blockNumber - 1
    int totalBlocks = 0;
    int blockBytes = 0;
    int endReached = 0;
    ProbeResult probe;
    int gapless = 1;
    int lengthExact = 0;
    int framesPerBlock = 1;
    int trimStartSamples = 0;
    int trimStartBytes = 0;  // untrimmed PCM bytes before the first one delivered
    int outputLimit = -1;    // trimmed PCM bytes delivered at most; -1 without a trim
    int upstreamEnd = -1;    // upstream offset where the MPEG data ends; -1 at its end
    int firstBitrateIndex = 0;
    int bitrateVaried = 0;

    // Output configuration, volume, matrix and equaliser.
    int outChannels = 0;
    int downsampleShift = 0;
    int bytesPerSample = 2;
    int sourceChannels = 2;
    int mixToMono = 0;
    int monoToStereo = 0;
    int synthChannels = 1;
    float volume = 1.0f;
    float channelMatrix[9] = {};
    int matrixOn = 0;
    float subbandGains[32] = {};
    int equaliserOn = 0;

    // Synthesis filterbank history.
    SynthesisState synthesis;

    // Layer I and II scratch for one frame.
    Layer12State layer12;

    // Subband samples of one block: channel, time slot, subband.
    alignas(32) float subbandSamples[2][36][32] = {};

    // Layer III.
    Layer3State layer3;

    alignas(32) std::uint8_t pcmBlock[pcmBlockCapacity] = {};
    std::uint8_t inputBuffer[inputCapacity + inputGuard] = {};
};

}  // namespace slideshow
