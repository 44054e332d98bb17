#pragma once
// The probe stage: takes the start of a stream and gives where its MPEG audio begins, the
// first frame's fields and a VBR header, or why the stream is refused.

#include "mpeg/vbr_header.h"

namespace slideshow {

class Stream;

// Why a stream was refused.
enum class ProbeFailure {
    None,
    NoData,         // not a byte at all
    Empty,          // nothing after the ID3v2 tags
    NoFrames,       // no run of consistent frames
    OnlyZeros,      // ... and every byte looked at is zero
    Text,           // ... and the bytes look like text
    Jpeg,           // ... and the bytes are a JPEG picture
    FreeFormat,     // frames of the free format (bitrate index 0), which is not decoded
    RiffNotMpeg,    // a RIFF/WAVE file whose data is not MPEG audio
};
// A short message for the user, e.g. "no MPEG audio frames in the first 64 KiB".
const char* describeProbeFailure(ProbeFailure failure);

// What the probe found at the start of a stream.
struct ProbeResult {
    ProbeFailure failure = ProbeFailure::NoFrames;
    int firstFrame = 0;   // stream offset of the first frame (after tags and junk)
    int audioStart = 0;   // stream offset of the first audio frame (after a Xing/VBRI frame)
    int dataEnd = -1;     // where the MPEG data ends (a RIFF data chunk), -1 at the stream end
    int consumed = 0;     // bytes of ID3v2 tags read from a non-seekable stream
    int layer = 0;
    int versionShift = 0;
    int sampleRate = 0;
    int twoChannels = 0;
    int bitrate = 0;      // bit/s: the first audio frame's, or on a seekable stream the mean
                          // of the audio frames looked at
    bool bitrateVaries = false;
    VbrHeader vbr;
};

// The bytes looked at for the first frame, after any ID3v2 tags.
inline constexpr int probeSearchBytes = 65536;

// Looks for the start of the MPEG audio in the stream: after any ID3v2 tags (and inside a
// RIFF/WAVE wrapper), within probeSearchBytes, a frame header followed by consistent frames,
// up to eight or as many as the stream holds. Junk before it and one damaged frame among
// them are stepped over. A seekable stream is left at 0; a non-seekable one has only its
// ID3v2 tags read (consumed), the rest is peeked. Offsets count from the stream's start.
// Returns false when the stream is refused; the failure says why.
bool probeStream(Stream& stream, ProbeResult& result);

// The same, with only the first frame's fields (kept for the callers that need no more).
bool probeStream(Stream& stream, int& layer, int& versionShift, int& sampleRate,
                 int& twoChannels, int& bitrate);

}  // namespace slideshow
