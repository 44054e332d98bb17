#pragma once
// The stream length stage: takes what the probe found (a Xing/Info/VBRI frame count, a LAME
// tag's delay and padding) and the output format, and gives the decoder stream's length in
// blocks, its gapless trim, and the upstream position of each block for seeking.

#include "mpeg/block_length.h"
#include "mpeg/frame_probe.h"

namespace slideshow {

// Samples by which the Layer III decoder's output lags its input: the hybrid filterbank's
// overlap and the polyphase synthesis (measured against lame's encodes).
inline constexpr int layer3DecoderDelay = 529;

struct StreamLength {
    int totalBlocks = 0;       // blocks of the stream; 0 when unknown (non-seekable)
    int lengthExact = 0;       // totalBlocks comes from a frame count
    int framesPerBlock = 1;
    int trimStartSamples = 0;  // per channel, dropped at the start
    int trimStartBytes = 0;    // untrimmed PCM bytes before the first one delivered
    int outputLimit = -1;      // trimmed PCM bytes delivered at most; -1 without a trim
    // The trim's end holds only if the stream ends after the counted frames: until the
    // decoder has looked past them (endUndecided 1), reads stop at the end of block
    // countedBlocks - 1, the last that holds counted frames.
    int countedBlocks = 0;
    int endUndecided = 0;
};

struct OutputShape {
    int frameBytes = 0;  // PCM bytes of one sample of every output channel
    int downsampleShift = 0;
    int maxBlocks = 0;   // blocks whose PCM still fits a Stream's int length
};

// Sets everything but an estimated totalBlocks, which the caller has set from the bitrate.
// available: upstream bytes from the first audio frame when seekable (a non-seekable stream
// has totalBlocks 0). gapless: trim a LAME tag's delay and padding.
void setStreamLength(StreamLength& length, const ProbeResult& probe,
                     const HeaderReference& reference, bool seekable, long long available,
                     bool gapless,
                     const OutputShape& shape);

// Upstream byte position of block k: from the seek table or frame count of a VBR header, else
// from the block length.
long long blockPosition(const StreamLength& length, const ProbeResult& probe,
                        const BlockLength& blocks, int k);

}  // namespace slideshow
