// The arithmetic that turns the probed bitrate into the byte length of a block, used for the
// length estimate and for seeking.

#include "mpeg/block_length.h"

#include <algorithm>
#include <cmath>

namespace slideshow {

namespace {

void setBlockLength(BlockLength& length, const HeaderReference& reference, int unit,
                    long long numerator) {
    length.sampleRate = sampleRateTable[reference.refSampleRateIndex] >> reference.refVersionShift;
    length.blockUnit = unit;
    length.blockQuotient = static_cast<int>(numerator / length.sampleRate);
    length.blockRemainder = static_cast<int>(numerator % length.sampleRate);
}

}  // namespace

void setLayer1BlockLength(BlockLength& length, const HeaderReference& reference, int bitrate) {
    // Three frames of 12 x bitrate / sampleRate slots of 4 bytes.
    if (bitrate != 0) {
        setBlockLength(length, reference, 4, 36LL * bitrate);
    }
}

void setLayer2BlockLength(BlockLength& length, const HeaderReference& reference, int bitrate) {
    if (bitrate != 0) {
        setBlockLength(length, reference, 1, 144LL * bitrate);
    }
}

void setLayer3BlockLength(BlockLength& length, const HeaderReference& reference, int bitrate) {
    // One MPEG-1 frame or two MPEG-2/2.5 frames: 144 x bitrate / sampleRate bytes either way.
    if (bitrate != 0) {
        setBlockLength(length, reference, 1, 144LL * bitrate);
        // Blocks read ahead of a seek target so that the bit reservoir (main_data_begin of at
        // most 511 or 255 bytes) is filled. blockQuotient exceeds 38 for every valid bitrate.
        // A probe that averaged frames of another version can give less, but never exactly
        // 38 (every bitrate is a multiple of 8 kbit/s), so the divisor is never zero.
        length.primeBlocks =
            (reference.refVersionShift != 0 ? 254 : 510) / (length.blockQuotient - 38) + 3;
    }
}

long long blockBytesOf(const BlockLength& length, int k) {
    return (static_cast<long long>(length.blockRemainder) * k / length.sampleRate +
            static_cast<long long>(length.blockQuotient) * k) *
           length.blockUnit;
}

int blocksIn(const BlockLength& length, double bytes, int maxBlocks) {
    const double blockScaled =
        (static_cast<double>(length.blockQuotient) * length.sampleRate + length.blockRemainder) *
        length.blockUnit;
    const double blocks =
        std::floor((bytes + length.blockUnit) * length.sampleRate / blockScaled + 0.5);
    return static_cast<int>(std::clamp(blocks, 0.0, static_cast<double>(maxBlocks)));
}

}  // namespace slideshow
