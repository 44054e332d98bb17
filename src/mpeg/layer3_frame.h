#pragma once
// The Layer III frame stage: takes the frames of one block from the frame reader (one MPEG-1
// frame, or two MPEG-2/2.5 frames) and gives their subband samples, carrying the bit
// reservoir and the hybrid filterbank's overlap from block to block in the Layer III state.

#include "mpeg/header_reader.h"
#include "mpeg/layer12.h"
#include "mpeg/layer3_state.h"
#include "mpeg/simd_path.h"

namespace slideshow {

// What the frame stage needs besides the frames: the output rate and the vector path.
struct Layer3BlockFormat {
    int downsampleShift = 0;  // 0..2
    SimdPath path = SimdPath::Scalar;
};

// Prepares the state for a new stream of the reference's sample rate: reorder tables, an
// empty reservoir and overlap, no equaliser.
void setUpLayer3Stream(Layer3State& state, const HeaderReference& reference);

// One block into samples; the block's first header has been read. A header with bitrate index
// 0 (a failed read: the end of the stream) gives the overlap still pending as the block's
// remaining granules, then silence, and empties the overlap.
void decodeLayer3Block(Layer3State& state, FrameReader& frames, SubbandBlock& samples,
                       const Layer3BlockFormat& format);

// The side information of the frame whose header has been read, into info (or null), and its
// main data into the reservoir; the input position is left at the frame's end.
void readLayer3Frame(Layer3State& state, FrameReader& frames, Layer3SideInfo* info);

// Primes the state for a seek, from the first of the blocks that a seek reads ahead of its
// target: blocks - skipped of them are read (skipped: those before the stream's start) into
// the reservoir only, but with decodeLast the last one is decoded into samples, which the
// caller drops, to fill the overlap; with decodeLast and none decoded the overlap is emptied.
// Stops when a header is missing.
void primeLayer3(Layer3State& state, FrameReader& frames, SubbandBlock& samples,
                 const Layer3BlockFormat& format, int blocks, int skipped, bool decodeLast);

}  // namespace slideshow
