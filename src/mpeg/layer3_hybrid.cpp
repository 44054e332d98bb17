#include "mpeg/layer3_hybrid.h"

#include "mpeg/layer3_imdct.h"
#include "mpeg/layer3_tables.h"
#include "mpeg/simd_kernels.h"

namespace slideshow {

// The butterflies across the boundaries of subbands 0 .. subbands - 1: the eight lines below
// boundary k (downwards) with the eight above it (upwards).
void reduceAliasesScalar(float* lines, int subbands) {
    for (int k = 1; k < subbands; ++k) {
        float* lo = lines + 18 * k - 1;
        float* hi = lines + 18 * k;
        for (int i = 0; i < 8; ++i) {
            const float cs = antialiasTable[i][0], ca = antialiasTable[i][1];
            const float l = lo[-i], h = hi[i];
            lo[-i] = l * cs - h * ca;
            hi[i] = h * cs + l * ca;
        }
    }
}

void layer3HybridFilterbank(const Layer3State& state, const Layer3GranuleInfo& info,
                            float (*out)[32], float* overlap, float* lines,
                            const HybridParams& params) {
    const int nsb = 32 >> params.downsampleShift;
    const int longSubbands = shortBandTable[params.bandRow][3] / 18;
    int na = nsb;
    if (info.blockType == 2) na = info.mixedBlockFlag ? longSubbands : 0;
    if (na > nsb) na = nsb;
    simdKernels(params.path).reduceAliases(lines, na);
    if (state.layer3EqualiserOn) {
        // Long lines are in frequency order and take their own gain. Short lines 3j .. 3j + 2
        // are one frequency in the three windows, so they share the mean gain of that
        // frequency's three long lines; a gain per line would scale the windows differently.
        const int longLines = 18 * (info.blockType == 2 ? (info.mixedBlockFlag ? na : 0) : nsb);
        for (int i = 0; i < longLines; ++i) lines[i] *= state.layer3LineGains[i];
        for (int j = longLines / 3; j < 6 * nsb; ++j) {
            const float g = state.layer3TripletGains[j];
            lines[3 * j] *= g;
            lines[3 * j + 1] *= g;
            lines[3 * j + 2] *= g;
        }
    }
    const int nlong = info.mixedBlockFlag ? longSubbands : 0;
    imdctSubbands(lines, overlap, out, nsb, nlong, info.blockType, params.path);
}

}  // namespace slideshow
