#pragma once
// The MPEG audio frame header: the fields of the current header, the constant tables that
// decode them, and the probe that checks the first header of a stream before decoding.

#include <cstdint>

namespace slideshow {

class Stream;

// The fields of the most recent frame header, rewritten by every header read.
struct FrameHeader {
    int versionShift = 0;     // 0 MPEG-1, 1 MPEG-2 half rate, 2 MPEG-2.5, 3 reserved
    int layer = 0;            // 0 Layer I, 1 Layer II, 2 Layer III, 3 reserved
    int crcPresent = 0;       // 1 when a 16-bit CRC follows the header
    int bitrateIndex = 0;     // as read; 0 after a failed header search
    int sampleRateIndex = 0;  // as read
    int padding = 0;
    int mode = 0;             // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
    int modeExtension = 0;
};

// Indexed by the two version bits of the header.
inline constexpr std::int32_t versionShiftTable[4] = {2, 3, 1, 0};

// Indexed by the sample-rate index; shifted right by versionShift for MPEG-2 and MPEG-2.5.
inline constexpr std::int32_t sampleRateTable[4] = {44100, 48000, 32000, 0};

// kbit/s; row (versionShift != 0 ? 3 : 0) + layer. Index 0 (free format) and 15 are 0.
inline constexpr std::int32_t bitrateTable[6][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // MPEG-1 I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // MPEG-1 II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // MPEG-1 III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},     // MPEG-2 I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},          // MPEG-2 II
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},          // MPEG-2 III
};

// The fields of a header read from its four bytes, with the frame's length; valid is false
// for a reserved version, layer or sample rate, a free-format or index-15 bitrate, and
// MPEG-2.5 with Layer I or II.
struct HeaderBytes {
    bool valid = false;
    int versionShift = 0;
    int layer = 0;
    int crcPresent = 0;
    int bitrateIndex = 0;
    int sampleRateIndex = 0;
    int padding = 0;
    int mode = 0;
    int sampleRate = 0;   // Hz
    int bitrate = 0;      // bit/s
    int frameBytes = 0;   // the whole frame, header included
    int frameSamples = 0; // samples per channel: 384, 576 or 1152
};
HeaderBytes parseHeaderBytes(const std::uint8_t* bytes);

// A Xing, Info or VBRI header in the first frame of a stream: that frame carries no audio.
struct VbrHeader {
    enum class Kind { None, Xing, Info, Vbri };
    Kind kind = Kind::None;
    int frames = 0;          // audio frames after the header frame; 0 when not given
    int bytes = 0;           // bytes from the header frame to the end of the audio; 0 unknown
    bool hasToc = false;
    // Byte position at each percent of the playing time, in 256ths of bytes, counted from the
    // header frame (VBRI tables are converted to this form).
    std::uint8_t toc[100] = {};
    // From a LAME tag: samples the encoder added at the start and at the end; -1 unknown.
    int encoderDelay = -1;
    int encoderPadding = -1;
};
// Reads the header in the frame of frameBytes bytes at frame (a Layer III frame whose header
// is h); returns false when it holds none.
bool readVbrHeader(const std::uint8_t* frame, int frameBytes, const HeaderBytes& h,
                   VbrHeader& out);

// Why a stream was refused.
enum class ProbeFailure {
    None,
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
