#pragma once
// Reading the scale factors of one granule and channel from the bit reservoir.

#include "mpeg/layer3_state.h"

namespace slideshow {

// Bit lengths of the four scale-factor groups and the partition row, from scalefac_compress.
struct ScaleFactorLayout {
    int slen[4];
    int partitionRow;
};
ScaleFactorLayout scaleFactorLayout(const Layer3GranuleInfo& info, int versionShift);

// Reads from state.bitReservoir at info.part2Start into scaleFactors (39 entries) and leaves
// state.reservoirBitPos after the last scale-factor bit. Groups flagged in info.scfsi keep
// their values.
void readLayer3ScaleFactors(Layer3State& state, const Layer3GranuleInfo& info, int* scaleFactors,
                            int versionShift);

}  // namespace slideshow
