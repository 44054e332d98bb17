// The frame header stage: the sync search and the reading of headers against the first
// header of the stream.

#include "mpeg/header_reader.h"

#include "mpeg/bit_reader.h"
#include "stream/stream.h"

namespace slideshow {

namespace {

// Joint stereo counts as stereo when headers are compared.
int modeClass(int mode) { return mode == 1 ? 0 : mode; }

// Whether four bytes that begin with a sync could be an acceptable header: decodable, and with
// a reference, of its version, layer and sample rate. (A stray 0xFF before an MPEG-2.5
// header FF E3 reads as a plausible Layer I header; only the reference tells.)
bool plausibleHeader(const std::uint8_t* bytes, const HeaderReference* reference) {
    FrameHeader h;
    if (!parseHeaderBytes(bytes, h)) return false;
    return reference == nullptr ||
           (h.versionShift == reference->refVersionShift && h.layer == reference->refLayer &&
            h.sampleRateIndex == reference->refSampleRateIndex);
}

}  // namespace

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
        readHeaderFields(bits, header);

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
