#pragma once
// The block length stage: takes the stream's reference header and a bitrate and gives the
// byte length of a block of 1152 samples (for the length estimate and for seeking), and the
// blocks a Layer III seek reads ahead to fill the bit reservoir.

#include "mpeg/header_reader.h"

namespace slideshow {

// A block is (blockQuotient + blockRemainder / sampleRate) units of blockUnit bytes.
struct BlockLength {
    int blockUnit = 1;
    int blockQuotient = 0;
    int blockRemainder = 0;
    int sampleRate = 0;
    int primeBlocks = 0;
};

// For the reference's layer; bitrate in bit/s, 0 = none (the length is then left as it is).
void setLayer1BlockLength(BlockLength& length, const HeaderReference& reference, int bitrate);
void setLayer2BlockLength(BlockLength& length, const HeaderReference& reference, int bitrate);
void setLayer3BlockLength(BlockLength& length, const HeaderReference& reference, int bitrate);

// Upstream bytes of k blocks, rounded down.
long long blockBytesOf(const BlockLength& length, int k);

// The blocks that length bytes of input hold, rounded to the nearest, within 0..maxBlocks.
int blocksIn(const BlockLength& length, double bytes, int maxBlocks);

}  // namespace slideshow
