// A recursive even/odd split of the cosine transform: the sums x[i] + x[n-1-i] give the even
// outputs, the differences scaled by 1 / (2 cos((2i + 1) pi / 2n)) give, after a transform of
// half the size, neighbouring pairs that add up to the odd outputs. The templates unfold at
// compile time into one straight-line routine per size. The vector forms run four (SSE) or
// eight (AVX: four slots of two channels) time slots at once, one per lane, every operation
// the same as for a single slot; no form fuses a multiply and an add.

#include "mpeg/synthesis_dct.h"

#include "mpeg/simd_lanes.h"
#include "mpeg/synthesis_tables.h"

#if defined(SLIDESHOW_X86_SIMD)
#include <immintrin.h>
#endif

namespace slideshow {

namespace {

template <int N, typename T>
[[gnu::always_inline]] inline void dct(const T* x, T* out) {
    if constexpr (N == 1) {
        out[0] = x[0];
    } else {
        constexpr int half = N / 2;
        T sums[half];
        T diffs[half];
        for (int i = 0; i < half; ++i) {
            sums[i] = x[i] + x[N - 1 - i];
            diffs[i] = (x[i] - x[N - 1 - i]) * dctCosTable[half + i];
        }
        T even[half];
        T odd[half];
        dct<half>(sums, even);
        dct<half>(diffs, odd);
        for (int m = 0; m < half; ++m) {
            out[2 * m] = even[m];
        }
        for (int m = 0; m + 1 < half; ++m) {
            out[2 * m + 1] = odd[m] + odd[m + 1];
        }
        out[N - 1] = odd[half - 1];
    }
}

template <int N>
void transformScalar(const float* in, float* out) {
    for (int q = 0; q < 4; ++q) {
        dct<N>(in + 32 * q, out + 32 * q);
    }
}

template <int N>
void transformPairScalar(const float* in0, const float* in1, float* out0, float* out1) {
    transformScalar<N>(in0, out0);
    transformScalar<N>(in1, out1);
}

#if defined(SLIDESHOW_X86_SIMD)

// The SSE form runs on Lanes4: four lanes, one time slot each.

// Rows k..k+3 of four slots, transposed: r[i] holds input k + i of the four slots.
inline void loadColumns(const float* in, int k, __m128* r) {
    r[0] = _mm_loadu_ps(in + k);
    r[1] = _mm_loadu_ps(in + 32 + k);
    r[2] = _mm_loadu_ps(in + 64 + k);
    r[3] = _mm_loadu_ps(in + 96 + k);
    _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
}
inline void storeColumns(float* out, int k, __m128* r) {
    _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
    _mm_storeu_ps(out + k, r[0]);
    _mm_storeu_ps(out + 32 + k, r[1]);
    _mm_storeu_ps(out + 64 + k, r[2]);
    _mm_storeu_ps(out + 96 + k, r[3]);
}

template <int N>
void transformSse(const float* in, float* out) {
    Lanes4 x[N];
    for (int k = 0; k < N; k += 4) {
        __m128 r[4];
        loadColumns(in, k, r);
        for (int i = 0; i < 4; ++i) x[k + i] = {r[i]};
    }
    Lanes4 X[N];
    dct<N>(x, X);
    for (int k = 0; k < N; k += 4) {
        __m128 r[4] = {X[k].v, X[k + 1].v, X[k + 2].v, X[k + 3].v};
        storeColumns(out, k, r);
    }
}

template <int N>
void transformPairSse(const float* in0, const float* in1, float* out0, float* out1) {
    transformSse<N>(in0, out0);
    transformSse<N>(in1, out1);
}

// The AVX form runs on Lanes8: the four slots of channel 0 in the low half, of channel 1 in
// the high half.

// Transposes eight rows of eight floats: row j lane i becomes row i lane j.
[[gnu::target("avx")]] inline void transposeEight(__m256* r) {
    __m256 t[8], u[8];
    for (int h = 0; h < 8; h += 4) {
        t[h] = _mm256_unpacklo_ps(r[h], r[h + 1]);
        t[h + 1] = _mm256_unpackhi_ps(r[h], r[h + 1]);
        t[h + 2] = _mm256_unpacklo_ps(r[h + 2], r[h + 3]);
        t[h + 3] = _mm256_unpackhi_ps(r[h + 2], r[h + 3]);
        u[h] = _mm256_shuffle_ps(t[h], t[h + 2], 0x44);
        u[h + 1] = _mm256_shuffle_ps(t[h], t[h + 2], 0xEE);
        u[h + 2] = _mm256_shuffle_ps(t[h + 1], t[h + 3], 0x44);
        u[h + 3] = _mm256_shuffle_ps(t[h + 1], t[h + 3], 0xEE);
    }
    for (int i = 0; i < 4; ++i) {
        r[i] = _mm256_permute2f128_ps(u[i], u[i + 4], 0x20);
        r[i + 4] = _mm256_permute2f128_ps(u[i], u[i + 4], 0x31);
    }
}

// The rows of lane j: slot j of channel 0 for j < 4, slot j - 4 of channel 1 above.
template <typename Row>
[[gnu::always_inline]] inline Row laneRow(Row row0, Row row1, int j) {
    return j < 4 ? row0 + 32 * j : row1 + 32 * (j - 4);
}

template <int N>
[[gnu::target("avx")]] void transformPairAvx(const float* in0, const float* in1, float* out0,
                                             float* out1) {
    Lanes8 x[N];
    for (int k = 0; k < N; k += 8) {
        __m256 r[8];
        for (int j = 0; j < 8; ++j) r[j] = _mm256_loadu_ps(laneRow(in0, in1, j) + k);
        transposeEight(r);
        for (int i = 0; i < 8; ++i) x[k + i] = {r[i]};
    }
    Lanes8 X[N];
    dct<N>(x, X);
    for (int k = 0; k < N; k += 8) {
        __m256 r[8];
        for (int i = 0; i < 8; ++i) r[i] = X[k + i].v;
        transposeEight(r);
        for (int j = 0; j < 8; ++j) _mm256_storeu_ps(laneRow(out0, out1, j) + k, r[j]);
    }
}

#endif

}  // namespace

TransformFunction transformFunction(int downsampleShift, SimdPath path) {
#if defined(SLIDESHOW_X86_SIMD)
    if (path != SimdPath::Scalar) {
        return downsampleShift == 0   ? transformSse<32>
               : downsampleShift == 1 ? transformSse<16>
                                      : transformSse<8>;
    }
#else
    (void)path;
#endif
    return downsampleShift == 0   ? transformScalar<32>
           : downsampleShift == 1 ? transformScalar<16>
                                  : transformScalar<8>;
}

TransformPairFunction transformPairFunction(int downsampleShift, SimdPath path) {
#if defined(SLIDESHOW_X86_SIMD)
    if (path == SimdPath::Avx2) {
        return downsampleShift == 0   ? transformPairAvx<32>
               : downsampleShift == 1 ? transformPairAvx<16>
                                      : transformPairAvx<8>;
    }
    if (path == SimdPath::Sse) {
        return downsampleShift == 0   ? transformPairSse<32>
               : downsampleShift == 1 ? transformPairSse<16>
                                      : transformPairSse<8>;
    }
#else
    (void)path;
#endif
    return downsampleShift == 0   ? transformPairScalar<32>
           : downsampleShift == 1 ? transformPairScalar<16>
                                  : transformPairScalar<8>;
}

}  // namespace slideshow
