#pragma once
// The MPEG audio frame header: its fields, the constant tables that decode them, the one parse
// of the header bits and the one rule for a frame's length.

#include <cstdint>

#include "mpeg/bit_reader.h"

namespace slideshow {

// The fields of one frame header.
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

// Reads the 21 header bits that follow the 11 sync bits (not the CRC).
void readHeaderFields(BitReader& bits, FrameHeader& header);

// Whether the fields describe a frame that can be decoded: a known version, layer and sample
// rate, a bitrate index other than 0 (free format) and 15, and no MPEG-2.5 with Layer I or II.
bool decodableHeader(const FrameHeader& header);

// Hz, or 0 for the reserved index.
int headerSampleRate(const FrameHeader& header);
// bit/s, or 0 for free format and index 15.
int headerBitrate(const FrameHeader& header);
// The whole frame in bytes, header included; 0 when the header is not decodable.
int frameBytes(const FrameHeader& header);
// Samples per channel in one frame: 384, 576 or 1152.
int frameSamples(const FrameHeader& header);

// Parses a header from its four bytes (which must begin with the sync). Returns whether it is
// decodable; header holds the fields as read either way.
bool parseHeaderBytes(const std::uint8_t* bytes, FrameHeader& header);

}  // namespace slideshow
