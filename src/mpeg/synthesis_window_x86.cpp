// The synthesis window sums' SSE and AVX2 forms (x86-64 builds only).

#include <immintrin.h>

#include "mpeg/simd_x86_forms.h"

namespace slideshow {

namespace {

inline __m128 product(const float (*taps)[32], const float (*ring)[32], int i, int j) {
    return _mm_mul_ps(_mm_loadu_ps(taps[i] + j), _mm_loadu_ps(ring[i] + j));
}

// Four samples j .. j + 3, in the scalar form's order.
inline __m128 sumFour(const float (*taps)[32], const float (*ring)[32], int j) {
    __m128 lane[4];
    for (int l = 0; l < 4; ++l) {
        const __m128 a = _mm_add_ps(product(taps, ring, l, j), product(taps, ring, l + 4, j));
        const __m128 b =
            _mm_add_ps(product(taps, ring, l + 8, j), product(taps, ring, l + 12, j));
        lane[l] = _mm_add_ps(a, b);
    }
    return _mm_add_ps(_mm_add_ps(lane[0], lane[1]), _mm_add_ps(lane[2], lane[3]));
}

}  // namespace

void windowSamplesSse(const float (*taps)[32], const float (*ring)[32], int n, float* out) {
    for (int j = 0; j < n; j += 4) _mm_storeu_ps(out + j, sumFour(taps, ring, j));
}

namespace {

// Eight samples j .. j + 7: per sample the columns i and i + 8 fused into eight partial sums,
// which are added in pairs, then pairs of pairs, then the two halves.
[[gnu::target("avx2,fma")]] inline __m256 sumEight(const float (*taps)[32],
                                                   const float (*ring)[32], int j) {
    __m256 p[8];
    for (int l = 0; l < 8; ++l) {
        const __m256 low =
            _mm256_mul_ps(_mm256_loadu_ps(taps[l] + j), _mm256_loadu_ps(ring[l] + j));
        p[l] = _mm256_fmadd_ps(_mm256_loadu_ps(taps[l + 8] + j),
                               _mm256_loadu_ps(ring[l + 8] + j), low);
    }
    const __m256 first = _mm256_add_ps(_mm256_add_ps(p[0], p[1]), _mm256_add_ps(p[2], p[3]));
    const __m256 second = _mm256_add_ps(_mm256_add_ps(p[4], p[5]), _mm256_add_ps(p[6], p[7]));
    return _mm256_add_ps(first, second);
}

}  // namespace

[[gnu::target("avx2,fma")]] void windowSamplesAvx2(const float (*taps)[32],
                                                    const float (*ring)[32], int n, float* out) {
    for (int j = 0; j < n; j += 8) _mm256_storeu_ps(out + j, sumEight(taps, ring, j));
}

[[gnu::target("avx2,fma")]] void windowPairAvx2(const float (*taps)[32], const float (*ring0)[32],
                                                 const float (*ring1)[32], int n, float* out0,
                                                 float* out1) {
    for (int j = 0; j < n; j += 8) {
        // Both sums before either store, so that the taps are loaded once for the two.
        const __m256 sum0 = sumEight(taps, ring0, j);
        const __m256 sum1 = sumEight(taps, ring1, j);
        _mm256_storeu_ps(out0 + j, sum0);
        _mm256_storeu_ps(out1 + j, sum1);
    }
}

void windowPairSse(const float (*taps)[32], const float (*ring0)[32], const float (*ring1)[32],
                   int n, float* out0, float* out1) {
    windowSamplesSse(taps, ring0, n, out0);
    windowSamplesSse(taps, ring1, n, out1);
}

}  // namespace slideshow
