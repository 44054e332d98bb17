// The arithmetic that turns the probed bitrate into the byte length of a block, used for the
// length estimate and for seeking.

#include "mpeg/mpeg_audio_decoder.h"

namespace slideshow {

void MpegAudioDecoder::setBlockLength(int unit, long long numerator) {
    sampleRate = sampleRateTable[refSampleRateIndex] >> refVersionShift;
    blockUnit = unit;
    blockQuotient = static_cast<int>(numerator / sampleRate);
    blockRemainder = static_cast<int>(numerator % sampleRate);
}

void MpegAudioDecoder::setLayer1BlockLength(int bitrate) {
    // Three frames of 12 x bitrate / sampleRate slots of 4 bytes.
    if (bitrate != 0) {
        setBlockLength(4, 36LL * bitrate);
    }
}

void MpegAudioDecoder::setLayer2BlockLength(int bitrate) {
    if (bitrate != 0) {
        setBlockLength(1, 144LL * bitrate);
    }
}

void MpegAudioDecoder::setLayer3BlockLength(int bitrate) {
    // One MPEG-1 frame or two MPEG-2/2.5 frames: 144 x bitrate / sampleRate bytes either way.
    if (bitrate != 0) {
        setBlockLength(1, 144LL * bitrate);
        // Blocks read ahead of a seek target so that the bit reservoir (main_data_begin of at
        // most 511 or 255 bytes) is filled. blockQuotient exceeds 38 for every valid bitrate.
        // A probe that averaged frames of another version can give less, but never exactly
        // 38 (every bitrate is a multiple of 8 kbit/s), so the divisor is never zero.
        primeBlocks = (refVersionShift != 0 ? 254 : 510) / (blockQuotient - 38) + 3;
    }
    setUpLayer3Stream();
}

}  // namespace slideshow
