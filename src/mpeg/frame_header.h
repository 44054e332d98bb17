#pragma once
// The MPEG audio frame header: the fields of the current header, the constant tables that
// decode them, and the parse of a header's four bytes (for the probe and the VBR headers).

#include <cstdint>

namespace slideshow {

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

}  // namespace slideshow
