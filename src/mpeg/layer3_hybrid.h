#pragma once
// The Layer III hybrid filterbank: alias reduction, the Layer III equaliser, the IMDCT with its
// folded windows, overlap-add and frequency inversion.

#include "mpeg/layer3_state.h"

namespace slideshow {

// 36-point IMDCT of the 18 lines X (changed in place); T receives the 18 folded outputs.
void imdct36(float* T, float* X);
// 12-point IMDCT of one short window: X[0], X[3], ... X[15] (stride 3, changed in place).
void imdct12(float* V, float* X);
// One subband: the 18 lines and overlap entries in, 18 output samples out, overlap replaced.
void imdctWindowOverlap(float* result, float* lines, float* overlap, int blockType);

struct HybridParams {
    int downsampleShift;
    int bandRow;
};

// One granule of one channel: out is the first of 18 rows of 32 subband samples.
void layer3HybridFilterbank(const Layer3State& state, const Layer3GranuleInfo& info,
                            float (*out)[32], float* overlap, float* lines,
                            const HybridParams& params);

}  // namespace slideshow
