// The IMDCT's scalar form, one subband at a time, and the choice of form.

#include "mpeg/layer3_imdct.h"

#include "mpeg/layer3_imdct_kernel.h"
#include "mpeg/simd_kernels.h"

namespace slideshow {

using namespace imdct_kernel;

// Long blocks, short blocks and the mixed split all go through OneLane here. Its groups hold one
// subband, so none can straddle longSubbands.
void imdctSubbandsScalar(const float* lines, float* overlap, float (*out)[32], int subbands,
                         int longSubbands, int blockType) {
    imdctAll<OneLane>(lines, overlap, out, subbands, longSubbands, blockType);
}

void imdctSubbands(const float* lines, float* overlap, float (*out)[32], int subbands,
                   int longSubbands, int blockType, SimdPath path) {
    simdKernels(path).imdct(lines, overlap, out, subbands, longSubbands, blockType);
}

// Runs the transform even when all 18 lines are zero, and leaves the samples of odd subbands
// unnegated; imdctGroup does both jobs for whole granules.
void imdctWindowOverlap(float* result, float* lines, float* overlap, int blockType) {
    float next[18];
    windowedImdct(result, next, lines, overlap, blockType);
    for (int i = 0; i < 18; ++i) overlap[i] = next[i];
}

}  // namespace slideshow
