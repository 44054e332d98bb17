#pragma once
// The Layer III hybrid filterbank: alias reduction, the Layer III equaliser, then the IMDCT
// stage (layer3_imdct.h) with its windows, overlap-add and frequency inversion.

#include "mpeg/layer3_state.h"
#include "mpeg/simd_path.h"

namespace slideshow {

struct HybridParams {
    int downsampleShift;
    int bandRow;
    SimdPath path = simdPath();
};

// One granule of one channel: out is the first of 18 rows of 32 subband samples; overlap is
// the channel's 576 pending values, 32 x i + subband (see imdctSubbands). The lines are changed.
void layer3HybridFilterbank(const Layer3State& state, const Layer3GranuleInfo& info,
                            float (*out)[32], float* overlap, float* lines,
                            const HybridParams& params);

// The alias reduction's scalar form: the butterflies across the boundaries of subbands
// 0 .. subbands - 1; the vector form is in simd_x86_forms.h.
void reduceAliasesScalar(float* lines, int subbands);

}  // namespace slideshow
