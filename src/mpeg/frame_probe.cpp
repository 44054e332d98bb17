// The probe that looks at the first frame header(s) of a stream before it is decoded.

#include "mpeg/frame_header.h"
#include "sound/stream.h"

namespace slideshow {

namespace {

// A seekable Layer III stream reports the mean bitrate of this many frames.
constexpr int probeFrames = 8;

}  // namespace

bool probeStream(Stream& stream, int& layer, int& versionShift, int& sampleRate,
                 int& twoChannels, int& bitrate) {
    const bool seekable = (stream.getFlags() & StreamSeekable) != 0;
    if (seekable) {
        stream.seek(0);
    }
    // Bytes a short peek does not deliver keep the previous header's values.
    unsigned char bytes[4] = {};
    long long sum = 0;
    int count = 0;
    do {
        if (stream.peek(bytes, 4) < 4 && count == 0) {
            return false;
        }
        if (bytes[0] != 0xFF || bytes[1] < 0xE0) {
            return false;
        }
        versionShift = versionShiftTable[(bytes[1] >> 3) & 3];
        if (versionShift == 3) {
            return false;
        }
        layer = 3 - ((bytes[1] >> 1) & 3);
        if (layer == 3 || (versionShift == 2 && layer != 2)) {
            return false;
        }
        const int padding = (bytes[2] >> 1) & 1;
        twoChannels = (bytes[3] >> 6) == 3 ? 0 : 1;
        sampleRate = sampleRateTable[(bytes[2] >> 2) & 3] >> versionShift;
        if (sampleRate == 0) {
            return false;
        }
        bitrate = bitrateTable[(versionShift != 0 ? 3 : 0) + layer][bytes[2] >> 4] * 1000;
        if (bitrate == 0) {
            return false;
        }
        if (!seekable || layer != 2) {
            return true;
        }
        sum += bitrate;
        const int frameBytes =
            static_cast<int>(static_cast<long long>(bitrate) * (versionShift != 0 ? 72 : 144) /
                             sampleRate) + padding;
        stream.skip(frameBytes);
        ++count;
    } while (count < probeFrames);
    bitrate = static_cast<int>(sum / count);
    stream.seek(0);
    return true;
}

}  // namespace slideshow
