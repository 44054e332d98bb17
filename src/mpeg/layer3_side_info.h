#pragma once
// Layer III side information, frame sizes and the bit reservoir.

#include <cstdint>

#include "mpeg/frame_header.h"
#include "mpeg/layer3_state.h"

namespace slideshow {

struct Layer3FrameFormat {
    int versionShift;   // 0 MPEG-1, 1 MPEG-2, 2 MPEG-2.5
    int mode;           // 3 single channel
    int modeExtension;
    int bandRow;        // sampleRateIndex + 3 x versionShift
};

int layer3SideInfoBytes(int versionShift, int mode);

// Bytes of main data that a frame itself carries, after header, CRC and side information.
int layer3MainDataBytes(const FrameHeader& header);

// Reads the side information that starts at bit bitPos of data (a byte boundary) into info,
// or only steps over it when info is null. Advances bitPos past it; returns main_data_begin.
int parseLayer3SideInfo(const std::uint8_t* data, int& bitPos, const Layer3FrameFormat& format,
                        Layer3SideInfo* info);

// Marks the granules whose side information breaks the limits the standard implies: window
// switching with the normal block type, more than 288 big-value pairs, or scale factors and
// Huffman data (part2_3_length) reaching past the mainDataBits bits of main data that the
// reservoir and the frame hold. A granule with a damaged channel is damaged in both.
void markDamagedLayer3Granules(Layer3SideInfo& info, const Layer3FrameFormat& format,
                               int mainDataBits);

// Keeps the mainDataBegin bytes that end the reservoir's valid data and appends the frame's
// mainDataBytes bytes from source, so that bit 0 of the reservoir starts the frame's main data.
void fillLayer3Reservoir(Layer3State& state, int mainDataBegin, const std::uint8_t* source,
                         int mainDataBytes);

// Reorder tables for the short bands of bandRow (long: identity, short, mixed).
void buildLayer3ReorderTables(Layer3State& state, int bandRow);

}  // namespace slideshow
