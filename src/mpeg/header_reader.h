#pragma once
// The frame header stage: takes the input buffer at any position and gives the next frame
// header that matches the stream's first (the reference), with the position after the
// header and its CRC; the state is the reference.

#include "mpeg/frame_header.h"
#include "mpeg/frame_input.h"

namespace slideshow {

class Stream;

// The fields of the first header of a stream, which every later header must match (joint
// stereo counts as stereo), and whether a later one had another bitrate.
struct HeaderReference {
    int refVersionShift = 0;
    int refLayer = 0;
    int refSampleRateIndex = 0;
    int refModeClass = 0;
    int firstBitrateIndex = 0;
    int bitrateVaried = 0;
};

// Moves the position to the next sync pattern (eleven set bits at a byte boundary) and
// past it, 11 bits into the header. In a run of sync bytes the header starts at the last
// 0xFF, unless an earlier one holds a plausible header (of the reference's version, layer
// and sample rate when reference is given). Returns false when the input ends first.
// atPosition, when given, says whether the header starts at the (byte-rounded) position the
// search began at, with no byte passed over.
bool findSync(FrameInput& input, Stream& upstream, const HeaderReference* reference,
              bool* atPosition = nullptr);

// Reads the next acceptable header into header. makeReference: the header becomes the
// reference; otherwise headers that differ from it are skipped, and a header found after
// passing over other bytes (a damaged frame, foreign data) is taken only when a header like
// the reference, a tag or the end of the data follows it at its frame length (input's
// headerAfterGap then says so). Returns false when the input ends first; header.bitrateIndex
// is then 0.
bool readHeader(FrameInput& input, Stream& upstream, HeaderReference& reference,
                FrameHeader& header, bool makeReference);

// Whether a header that continues the stream (like the reference and followed by another
// such header, a tag or the end) or another stream's ID3v2 tag begins within two of the
// longest frames of the position, which is rounded to a byte, or of the end of an ID3v1 tag
// there (files joined end to end). Consumes nothing.
bool headerFollows(FrameInput& input, Stream& upstream, const HeaderReference& reference);

// The input and header stages together, as the layer stages read the frames of a block: the
// upstream (not owned), its input buffer, the reference and the current header.
struct FrameReader {
    Stream* upstream = nullptr;
    FrameInput input;
    HeaderReference reference;
    FrameHeader header;
};

// The next header that matches the reference (or becomes it), as readHeader.
inline bool readNextHeader(FrameReader& frames, bool makeReference) {
    return readHeader(frames.input, *frames.upstream, frames.reference, frames.header,
                      makeReference);
}

}  // namespace slideshow
