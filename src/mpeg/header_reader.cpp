// The frame header stage: the sync search and the reading of headers against the first
// header of the stream.

#include "mpeg/header_reader.h"

#include <algorithm>
#include <cstring>

#include "mpeg/bit_reader.h"
#include "mpeg/id3_tags.h"
#include "stream/stream.h"

namespace slideshow {

namespace {

// Two of the longest frames (Layer II at 384 kbit/s and 32 kHz, padded: 1729 bytes).
constexpr int resyncBytes = 2 * 1729;
// An ID3v1 tag: "TAG" and 125 bytes of fields.
constexpr int id3v1Bytes = 128;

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

// Whether a header may continue the stream: decodable, of the reference's version, layer and
// sample rate, and of its channel class (joint stereo counts as stereo).
bool matchesReference(const FrameHeader& h, const HeaderReference& reference) {
    return decodableHeader(h) && h.versionShift == reference.refVersionShift &&
           h.layer == reference.refLayer && h.sampleRateIndex == reference.refSampleRateIndex &&
           modeClass(h.mode) == reference.refModeClass;
}

// Whether the frame whose header starts at byte start of the input, of length bytes, is
// followed by what may follow a frame: a header like the reference, a tag, or the end of the
// data (fewer than four bytes after the frame). A sync found in damaged or foreign data has
// no such successor, so its "frame" is never decoded. The input holds at least two of the
// longest frames after the position unless the data ends sooner.
bool confirmedByNext(const FrameInput& input, int start, int bytes,
                     const HeaderReference& reference) {
    const int next = start + bytes;
    const int fill = input.inputFill;
    if (next + 4 > fill) return next <= fill;
    const std::uint8_t* at = input.inputBuffer + next;
    FrameHeader h;
    if (parseHeaderBytes(at, h)) return matchesReference(h, reference);
    return startsTrailingTag({at, static_cast<std::size_t>(fill - next)});
}

}  // namespace

bool findSync(FrameInput& input, Stream& upstream, const HeaderReference* reference,
              bool* atPosition) {
    const std::uint8_t* buffer = input.inputBuffer;
    input.inputBitPos = (input.inputBitPos + 7) & ~7;
    bool firstPass = true;
    for (;;) {
        refillInput(input, upstream);
        const int fill = input.inputFill;
        if (fill < 4) {
            return false;
        }
        const int begin = input.inputBitPos / 8;
        int b = begin;
        while (b + 1 < fill && !(buffer[b] == 0xFF && buffer[b + 1] >= 0xE0)) {
            ++b;
        }
        if (b + 1 >= fill) {
            // The last byte is looked at again, with its successor, after the refill.
            input.inputBitPos = 8 * b;
            firstPass = false;
            continue;
        }
        // In a run of sync patterns the header starts at the last 0xFF, unless an earlier
        // position already holds a plausible header: a Layer I frame at 448 kbit/s without CRC
        // begins FF FF Ex, and stepping to its second byte would lose every such frame.
        while (b + 2 < fill && buffer[b + 1] == 0xFF && buffer[b + 2] >= 0xE0 &&
               !plausibleHeader(buffer + b, reference)) {
            ++b;
        }
        if (atPosition != nullptr) *atPosition = firstPass && b == begin;
        input.inputBitPos = 8 * (b + 1) + 3;
        refillInput(input, upstream);
        return true;
    }
}

bool readHeader(FrameInput& input, Stream& upstream, HeaderReference& reference,
                FrameHeader& header, bool makeReference) {
    // Only a header where the previous frame ended is taken without a look at the next.
    bool searched = false;
    for (;;) {
        bool atPosition = false;
        if (!findSync(input, upstream, makeReference ? nullptr : &reference, &atPosition)) {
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
        const bool accepted = matchesReference(header, reference);
        // The first header has been confirmed by the probe's walk over the first frames.
        searched = searched || !atPosition;
        const int start = (input.inputBitPos - 32) / 8;
        if (accepted && (makeReference || !searched ||
                         confirmedByNext(input, start, frameBytes(header), reference))) {
            reference.bitrateVaried |= header.bitrateIndex != reference.firstBitrateIndex ? 1 : 0;
            input.headerAfterGap = searched ? 1 : 0;
            if (header.crcPresent) {
                readBits(bits, 16);
            }
            return true;
        }
        // Resume the search at the third byte of the rejected header.
        input.inputBitPos -= 20;
        searched = true;
    }
}

bool headerFollows(FrameInput& input, Stream& upstream, const HeaderReference& reference) {
    input.inputBitPos = (input.inputBitPos + 7) & ~7;
    refillInput(input, upstream);
    const std::uint8_t* buffer = input.inputBuffer;
    int begin = input.inputBitPos / 8;
    // Files joined end to end: this stream's ID3v1 tag, then the next file's ID3v2 tags or
    // frames. (The buffer is zero after the data, so the comparisons read only what it holds.)
    if (input.inputFill - begin >= id3v1Bytes + static_cast<int>(id3HeaderBytes) &&
        std::memcmp(buffer + begin, "TAG", 3) == 0) {
        begin += id3v1Bytes;
    }
    if (id3TagBytes(std::span<const std::uint8_t, id3HeaderBytes>(buffer + begin,
                                                                  id3HeaderBytes)) > 0) {
        return true;  // the tags of another stream
    }
    const int end = std::min(input.inputFill - 4, begin + resyncBytes);
    for (int b = begin; b <= end; ++b) {
        FrameHeader h;
        if (buffer[b] == 0xFF && parseHeaderBytes(buffer + b, h) &&
            matchesReference(h, reference) && confirmedByNext(input, b, frameBytes(h), reference)) {
            return true;
        }
    }
    return false;
}

}  // namespace slideshow
