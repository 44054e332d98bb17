// The decoder stream's length, gapless trim and block positions.

#include "mpeg/stream_length.h"

#include <algorithm>
#include <climits>

namespace slideshow {

void setStreamLength(StreamLength& length, const ProbeResult& probe,
                     const HeaderReference& reference, bool seekable, long long available,
                     bool gapless,
                     const OutputShape& shape) {
    const int layer = reference.refLayer;
    const int versionShift = reference.refVersionShift;
    length.framesPerBlock = layer == 0 ? 3 : (layer == 2 && versionShift != 0) ? 2 : 1;
    const int frameSamples = 1152 / length.framesPerBlock;
    const int maxBlocks = shape.maxBlocks;
    const VbrHeader& vbr = probe.vbr;
    if (!seekable) {
        available = LLONG_MAX;
    }
    // A frame count that the data cannot hold even in frames of the lowest bitrate is not
    // believed (half of it is allowed for: a clip may be cut short).
    const int rate = sampleRateTable[reference.refSampleRateIndex] >> versionShift;
    const long long lowestBitrate = 1000LL * bitrateTable[(versionShift != 0 ? 3 : 0) + layer][1];
    const long long smallestFrame = std::max(1LL, lowestBitrate * frameSamples / 8 / rate);
    length.lengthExact = vbr.frames > 0 && vbr.frames / 2 <= available / smallestFrame ? 1 : 0;
    if (length.lengthExact) {
        // The blocks of the frames, and the filterbank's tail after the last one.
        length.totalBlocks = static_cast<int>(std::min<long long>(
            (vbr.frames + length.framesPerBlock - 1) / length.framesPerBlock + 1, maxBlocks));
    }
    if (!seekable) {
        length.totalBlocks = 0;
    }

    length.trimStartSamples = 0;
    length.trimStartBytes = 0;
    length.outputLimit = -1;
    length.endUndecided = 0;
    const long long kept = static_cast<long long>(vbr.frames) * frameSamples -
                           vbr.encoderDelay - vbr.encoderPadding;
    if (gapless && layer == 2 && vbr.frames > 0 && vbr.encoderDelay >= 0 &&
        vbr.encoderPadding >= 0 && kept > 0 &&
        kept <= static_cast<long long>(maxBlocks - 2) * 1152) {
        length.trimStartSamples = (vbr.encoderDelay + layer3DecoderDelay) >> shape.downsampleShift;
        length.trimStartBytes = length.trimStartSamples * shape.frameBytes;
        length.outputLimit =
            static_cast<int>((kept >> shape.downsampleShift) * shape.frameBytes);
        length.countedBlocks = (vbr.frames + length.framesPerBlock - 1) / length.framesPerBlock;
        length.endUndecided = 1;
    }
}

long long blockPosition(const StreamLength& length, const ProbeResult& probe,
                        const BlockLength& blocks, int k) {
    if (k <= 0) {
        return probe.audioStart;
    }
    const VbrHeader& vbr = probe.vbr;
    const bool variable = vbr.kind == VbrHeader::Kind::Xing || vbr.kind == VbrHeader::Kind::Vbri;
    if (variable && length.lengthExact && vbr.bytes > 0) {
        const double fraction =
            std::min(1.0, static_cast<double>(k) * length.framesPerBlock / vbr.frames);
        double offset = 0;
        if (vbr.hasToc) {
            // The table gives the byte position, in 256ths, at each percent of the time.
            const double percent = 100.0 * fraction;
            const int i = std::min(99, static_cast<int>(percent));
            const double a = vbr.toc[i];
            const double b = i < 99 ? vbr.toc[i + 1] : 256.0;
            offset = probe.firstFrame + (a + (b - a) * (percent - i)) / 256.0 * vbr.bytes;
        } else {
            offset = probe.audioStart +
                     fraction * (vbr.bytes - (probe.audioStart - probe.firstFrame));
        }
        return std::max<long long>(probe.audioStart, static_cast<long long>(offset));
    }
    return probe.audioStart + blockBytesOf(blocks, k);
}

}  // namespace slideshow
