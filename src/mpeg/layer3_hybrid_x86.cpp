// The alias reduction's SSE form (x86-64 builds only).

#include <xmmintrin.h>

#include "mpeg/layer3_tables.h"
#include "mpeg/simd_x86_forms.h"

namespace slideshow {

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

}  // namespace slideshow
