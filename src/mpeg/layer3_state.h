#pragma once
// Layer III side information and the per-stream Layer III state that a decoder carries from
// granule to granule: the bit reservoir, the reorder tables, the overlap of the hybrid
// filterbank, the equaliser and the working rows of the current granule.

#include <cstdint>

namespace slideshow {

// Side information of one granule of one channel.
struct Layer3GranuleInfo {
    std::int32_t granule = 0;          // 0 or 1 within the frame
    std::int32_t channel = 0;          // 0 or 1
    std::int32_t blockType = 0;        // 0..3; 0 when window switching is off
    std::int32_t mixedBlockFlag = 0;
    std::int32_t part2Start = 0;       // bit position in bitReservoir of the scale factors
    std::int32_t tableSelect[3] = {};  // Huffman tables of regions 0, 1, 2
    std::int32_t count1Table = 32;     // 32 + count1table_select
    std::int32_t region1Start = 0;
    std::int32_t region2Start = 0;
    std::int32_t bigValueLines = 0;    // 2 x big_values
    std::int32_t part3End = 0;         // part2Start + part2_3_length
    std::int32_t subblockGainIndex[3] = {};
    std::int32_t preflag = 0;
    std::int32_t scalefacScale = 0;
    std::int32_t globalGain = 0;
    std::int32_t scalefacCompress = 0;
    std::int32_t scfsi[4] = {};
    std::int32_t intensityTable = 2;   // 0 or 1 for the MPEG-2 intensity-coded right channel
    std::int32_t damaged = 0;          // 1 when the fields break the standard's limits
};

// The records of one frame: [channel][granule], channel-major.
struct Layer3SideInfo {
    Layer3GranuleInfo info[2][2];
};

struct Layer3State {
    std::uint8_t bitReservoir[4096] = {};
    int reservoirBitPos = 0;
    int reservoirFill = 0;
    int reorderTables[3][576] = {};  // long, short, mixed
    float layer3LineGains[576] = {};
    float layer3TripletGains[192] = {};
    int layer3EqualiserOn = 0;
    float overlapBuffer[2][576] = {};  // per channel 32 x i + subband, i = 0..17
    int intensityPositions[576] = {};
    int layer3ScaleFactors[2][39] = {};
    float frequencyLines[2][576] = {};
};

}  // namespace slideshow
