#include "mpeg/layer3_hybrid.h"

#include "mpeg/layer3_imdct.h"
#include "mpeg/layer3_tables.h"

#if defined(SLIDESHOW_X86_SIMD)
#include <xmmintrin.h>
#endif

namespace slideshow {

namespace {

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

#if defined(SLIDESHOW_X86_SIMD)
// The same butterflies four at a time, with the scalar form's operations.
void reduceAliasesVector(float* lines, int subbands) {
    const float(*t)[2] = antialiasTable;
    const __m128 cs[2] = {_mm_setr_ps(t[0][0], t[1][0], t[2][0], t[3][0]),
                          _mm_setr_ps(t[4][0], t[5][0], t[6][0], t[7][0])};
    const __m128 ca[2] = {_mm_setr_ps(t[0][1], t[1][1], t[2][1], t[3][1]),
                          _mm_setr_ps(t[4][1], t[5][1], t[6][1], t[7][1])};
    for (int k = 1; k < subbands; ++k) {
        for (int half = 0; half < 2; ++half) {
            // Lines 18k - 1 - i and 18k + i for i = 4 half .. 4 half + 3.
            float* lo = lines + 18 * k - 4 - 4 * half;
            float* hi = lines + 18 * k + 4 * half;
            const __m128 below = _mm_loadu_ps(lo);
            const __m128 l = _mm_shuffle_ps(below, below, _MM_SHUFFLE(0, 1, 2, 3));
            const __m128 h = _mm_loadu_ps(hi);
            const __m128 newLow = _mm_sub_ps(_mm_mul_ps(l, cs[half]), _mm_mul_ps(h, ca[half]));
            const __m128 newHigh = _mm_add_ps(_mm_mul_ps(h, cs[half]), _mm_mul_ps(l, ca[half]));
            _mm_storeu_ps(lo, _mm_shuffle_ps(newLow, newLow, _MM_SHUFFLE(0, 1, 2, 3)));
            _mm_storeu_ps(hi, newHigh);
        }
    }
}
#else
void reduceAliasesVector(float* lines, int subbands) { reduceAliasesScalar(lines, subbands); }
#endif

}  // namespace

void layer3HybridFilterbank(const Layer3State& state, const Layer3GranuleInfo& info,
                            float (*out)[32], float* overlap, float* lines,
                            const HybridParams& params) {
    const int nsb = 32 >> params.downsampleShift;
    const int longSubbands = shortBandTable[params.bandRow][3] / 18;
    int na = nsb;
    if (info.blockType == 2) na = info.mixedBlockFlag ? longSubbands : 0;
    if (na > nsb) na = nsb;
    if (params.path == SimdPath::Scalar) {
        reduceAliasesScalar(lines, na);
    } else {
        reduceAliasesVector(lines, na);
    }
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
