// The frame header: the parse of four header bytes, the sync search and the reading of
// headers against the first header of the stream.

#include "mpeg/header_reader.h"

#include "mpeg/bit_reader.h"
#include "stream/stream.h"

namespace slideshow {

namespace {

// Joint stereo counts as stereo when headers are compared.
int modeClass(int mode) { return mode == 1 ? 0 : mode; }

// Whether four bytes that begin with a sync could be an acceptable header: a known version
// and layer, a bitrate index other than 0 and 15, and a sample-rate index other than 3; with
// a reference, also its version, layer and sample rate. (A stray 0xFF before an MPEG-2.5
// header FF E3 reads as a plausible Layer I header; only the reference tells.)
bool plausibleHeader(const std::uint8_t* bytes, const HeaderReference* reference) {
    const int versionBits = (bytes[1] >> 3) & 3;
    const int layerBits = (bytes[1] >> 1) & 3;
    const int bitrateIndex = bytes[2] >> 4;
    const int sampleRateIndex = (bytes[2] >> 2) & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
        sampleRateIndex == 3) {
        return false;
    }
    return reference == nullptr ||
           (versionShiftTable[versionBits] == reference->refVersionShift &&
            3 - layerBits == reference->refLayer &&
            sampleRateIndex == reference->refSampleRateIndex);
}

}  // namespace

HeaderBytes parseHeaderBytes(const std::uint8_t* b) {
    HeaderBytes h;
    if (b[0] != 0xFF || b[1] < 0xE0) return h;
    h.versionShift = versionShiftTable[(b[1] >> 3) & 3];
    h.layer = 3 - ((b[1] >> 1) & 3);
    h.crcPresent = (b[1] & 1) == 0 ? 1 : 0;
    h.bitrateIndex = b[2] >> 4;
    h.sampleRateIndex = (b[2] >> 2) & 3;
    h.padding = (b[2] >> 1) & 1;
    h.mode = b[3] >> 6;
    if (h.versionShift == 3 || h.layer == 3 || (h.versionShift == 2 && h.layer != 2) ||
        h.sampleRateIndex == 3) {
        return h;
    }
    h.sampleRate = sampleRateTable[h.sampleRateIndex] >> h.versionShift;
    h.bitrate = bitrateTable[(h.versionShift != 0 ? 3 : 0) + h.layer][h.bitrateIndex] * 1000;
    if (h.bitrate == 0) return h;
    const long long rate = h.bitrate;
    if (h.layer == 0) {
        h.frameBytes = static_cast<int>((12 * rate / h.sampleRate + h.padding) * 4);
        h.frameSamples = 384;
    } else if (h.layer == 1 || h.versionShift == 0) {
        h.frameBytes = static_cast<int>(144 * rate / h.sampleRate + h.padding);
        h.frameSamples = 1152;
    } else {
        h.frameBytes = static_cast<int>(72 * rate / h.sampleRate + h.padding);
        h.frameSamples = 576;
    }
    h.valid = true;
    return h;
}

bool findSync(FrameInput& input, Stream& upstream, const HeaderReference* reference) {
    const std::uint8_t* buffer = input.inputBuffer;
    input.inputBitPos = (input.inputBitPos + 7) & ~7;
    for (;;) {
        refillInput(input, upstream);
        const int fill = input.inputFill;
        if (fill < 4) {
            return false;
        }
        int b = input.inputBitPos / 8;
        while (b + 1 < fill && !(buffer[b] == 0xFF && buffer[b + 1] >= 0xE0)) {
            ++b;
        }
        if (b + 1 >= fill) {
            // The last byte is looked at again, with its successor, after the refill.
            input.inputBitPos = 8 * b;
            continue;
        }
        // In a run of sync patterns the header starts at the last 0xFF, unless an earlier
        // position already holds a plausible header: a Layer I frame at 448 kbit/s without CRC
        // begins FF FF Ex, and stepping to its second byte would lose every such frame.
        while (b + 2 < fill && buffer[b + 1] == 0xFF && buffer[b + 2] >= 0xE0 &&
               !plausibleHeader(buffer + b, reference)) {
            ++b;
        }
        input.inputBitPos = 8 * (b + 1) + 3;
        refillInput(input, upstream);
        return true;
    }
}

bool readHeader(FrameInput& input, Stream& upstream, HeaderReference& reference,
                FrameHeader& header, bool makeReference) {
    for (;;) {
        if (!findSync(input, upstream, makeReference ? nullptr : &reference)) {
            header.bitrateIndex = 0;
            return false;
        }
        BitReader bits{input.inputBuffer, &input.inputBitPos};
        header.versionShift = versionShiftTable[readBits(bits, 2)];
        header.layer = 3 - static_cast<int>(readBits(bits, 2));
        header.crcPresent = readBit(bits) == 0 ? 1 : 0;
        header.bitrateIndex = static_cast<int>(readBits(bits, 4));
        header.sampleRateIndex = static_cast<int>(readBits(bits, 2));
        header.padding = static_cast<int>(readBit(bits));
        readBit(bits);  // private bit
        header.mode = static_cast<int>(readBits(bits, 2));
        header.modeExtension = static_cast<int>(readBits(bits, 2));
        readBits(bits, 4);  // copyright, original, emphasis

        if (makeReference) {
            reference.firstBitrateIndex = header.bitrateIndex;
            reference.refVersionShift = header.versionShift;
            reference.refLayer = header.layer;
            reference.refSampleRateIndex = header.sampleRateIndex;
            reference.refModeClass = modeClass(header.mode);
        }
        const bool accepted = header.versionShift == reference.refVersionShift &&
                              header.layer == reference.refLayer && header.bitrateIndex != 0 &&
                              header.bitrateIndex != 15 &&
                              header.sampleRateIndex == reference.refSampleRateIndex &&
                              header.sampleRateIndex != 3 &&
                              modeClass(header.mode) == reference.refModeClass;
        if (accepted) {
            reference.bitrateVaried |= header.bitrateIndex != reference.firstBitrateIndex ? 1 : 0;
            if (header.crcPresent) {
                readBits(bits, 16);
            }
            return true;
        }
        // The reserved sample-rate index 3 is never accepted: it has no rate to divide by.
        // Resume the search at the third byte of the rejected header.
        input.inputBitPos -= 20;
    }
}

}  // namespace slideshow
