#include "mpeg/synthesis_window.h"

#if defined(SLIDESHOW_X86_SIMD)
#include <immintrin.h>
#endif

namespace slideshow {

namespace {

inline int ringRow(int j, int m) { return j <= m ? j : 2 * m - j; }

}  // namespace

// Per sample, four partial sums over the taps i = l, l + 4, l + 8, l + 12 added in pairs, then
// the four added in pairs: the order of the SSE form, lane by lane.
void windowSamplesScalar(const float (*taps)[16], const float* ring, int m, float* out) {
    for (int j = 0; j < 2 * m; ++j) {
        const float* t = taps[j];
        const float* v = ring + 16 * ringRow(j, m);
        float lane[4];
        for (int l = 0; l < 4; ++l) {
            const float a = t[l] * v[l] + t[l + 4] * v[l + 4];
            const float b = t[l + 8] * v[l + 8] + t[l + 12] * v[l + 12];
            lane[l] = a + b;
        }
        out[j] = (lane[0] + lane[1]) + (lane[2] + lane[3]);
    }
}

#if defined(SLIDESHOW_X86_SIMD)

// Four samples at a time: four partial-sum vectors, transposed and added.
void windowSamplesSse(const float (*taps)[16], const float* ring, int m, float* out) {
    for (int j = 0; j < 2 * m; j += 4) {
        __m128 sums[4];
        for (int q = 0; q < 4; ++q) {
            const float* t = taps[j + q];
            const float* v = ring + 16 * ringRow(j + q, m);
            const __m128 p0 = _mm_mul_ps(_mm_loadu_ps(t), _mm_loadu_ps(v));
            const __m128 p1 = _mm_mul_ps(_mm_loadu_ps(t + 4), _mm_loadu_ps(v + 4));
            const __m128 p2 = _mm_mul_ps(_mm_loadu_ps(t + 8), _mm_loadu_ps(v + 8));
            const __m128 p3 = _mm_mul_ps(_mm_loadu_ps(t + 12), _mm_loadu_ps(v + 12));
            sums[q] = _mm_add_ps(_mm_add_ps(p0, p1), _mm_add_ps(p2, p3));
        }
        _MM_TRANSPOSE4_PS(sums[0], sums[1], sums[2], sums[3]);
        _mm_storeu_ps(out + j, _mm_add_ps(_mm_add_ps(sums[0], sums[1]),
                                          _mm_add_ps(sums[2], sums[3])));
    }
}

// Each sample's 16 products in one 8-lane vector (the upper half fused into the lower), eight
// samples reduced at once.
[[gnu::target("avx2,fma")]] void windowSamplesAvx2(const float (*taps)[16], const float* ring,
                                                    int m, float* out) {
    for (int j = 0; j < 2 * m; j += 8) {
        __m256 sums[8];
        for (int q = 0; q < 8; ++q) {
            const float* t = taps[j + q];
            const float* v = ring + 16 * ringRow(j + q, m);
            sums[q] = _mm256_fmadd_ps(_mm256_loadu_ps(t + 8), _mm256_loadu_ps(v + 8),
                                      _mm256_mul_ps(_mm256_loadu_ps(t), _mm256_loadu_ps(v)));
        }
        // Pairwise horizontal adds leave, per 128-bit half, the four samples' half sums.
        const __m256 s01 = _mm256_hadd_ps(sums[0], sums[1]);
        const __m256 s23 = _mm256_hadd_ps(sums[2], sums[3]);
        const __m256 s45 = _mm256_hadd_ps(sums[4], sums[5]);
        const __m256 s67 = _mm256_hadd_ps(sums[6], sums[7]);
        const __m256 s0123 = _mm256_hadd_ps(s01, s23);
        const __m256 s4567 = _mm256_hadd_ps(s45, s67);
        const __m256 low = _mm256_permute2f128_ps(s0123, s4567, 0x20);
        const __m256 high = _mm256_permute2f128_ps(s0123, s4567, 0x31);
        _mm256_storeu_ps(out + j, _mm256_add_ps(low, high));
    }
}

namespace {

// The 16 products of one sample folded into 8 lanes, as windowSamplesAvx2 has them.
[[gnu::target("avx2,fma")]] inline __m256 foldedProducts(__m256 t0, __m256 t1, const float* v) {
    return _mm256_fmadd_ps(t1, _mm256_loadu_ps(v + 8), _mm256_mul_ps(t0, _mm256_loadu_ps(v)));
}

// Four samples' folded products reduced as windowSamplesAvx2 reduces them: per sample the
// pairs, then the two 128-bit halves.
[[gnu::target("avx2,fma")]] inline __m128 reduceFour(const __m256* sums) {
    const __m256 s0123 =
        _mm256_hadd_ps(_mm256_hadd_ps(sums[0], sums[1]), _mm256_hadd_ps(sums[2], sums[3]));
    return _mm_add_ps(_mm256_castps256_ps128(s0123), _mm256_extractf128_ps(s0123, 1));
}

[[gnu::target("avx2,fma")]] void windowPairAvx2(const float (*taps)[16], const float* ring0,
                                                 const float* ring1, int m, float* out0,
                                                 float* out1) {
    for (int j = 0; j < 2 * m; j += 4) {
        __m256 sums0[4];
        __m256 sums1[4];
        for (int q = 0; q < 4; ++q) {
            const float* t = taps[j + q];
            const int offset = 16 * ringRow(j + q, m);
            const __m256 t0 = _mm256_loadu_ps(t);
            const __m256 t1 = _mm256_loadu_ps(t + 8);
            sums0[q] = foldedProducts(t0, t1, ring0 + offset);
            sums1[q] = foldedProducts(t0, t1, ring1 + offset);
        }
        _mm_storeu_ps(out0 + j, reduceFour(sums0));
        _mm_storeu_ps(out1 + j, reduceFour(sums1));
    }
}

}  // namespace

#endif

namespace {

template <WindowFunction window>
void windowPairBySingles(const float (*taps)[16], const float* ring0, const float* ring1, int m,
                         float* out0, float* out1) {
    window(taps, ring0, m, out0);
    window(taps, ring1, m, out1);
}

}  // namespace

WindowPairFunction windowPairFunction(SimdPath path) {
#if defined(SLIDESHOW_X86_SIMD)
    if (path == SimdPath::Avx2) return windowPairAvx2;
    if (path == SimdPath::Sse) return windowPairBySingles<windowSamplesSse>;
#else
    (void)path;
#endif
    return windowPairBySingles<windowSamplesScalar>;
}

WindowFunction windowFunction(SimdPath path) {
#if defined(SLIDESHOW_X86_SIMD)
    if (path == SimdPath::Avx2) return windowSamplesAvx2;
    if (path == SimdPath::Sse) return windowSamplesSse;
#else
    (void)path;
#endif
    return windowSamplesScalar;
}

}  // namespace slideshow
