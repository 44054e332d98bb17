#pragma once
// Huffman decoding of one granule and channel's quantised lines, stored reordered and already
// raised to the power 4/3.

#include "mpeg/layer3_state.h"

namespace slideshow {

// Decodes from state.bitReservoir at state.reservoirBitPos up to info.part3End into lines
// (576 floats, all written). Leaves state.reservoirBitPos after the last code read.
// Big values beyond line 576 (damaged side information) are not decoded.
void decodeLayer3Lines(Layer3State& state, const Layer3GranuleInfo& info, float* lines);

}  // namespace slideshow
