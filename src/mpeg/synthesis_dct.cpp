// A recursive even/odd split of the cosine transform: the sums x[i] + x[n-1-i] give the even
// outputs, the differences scaled by 1 / (2 cos((2i + 1) pi / 2n)) give, after a transform of
// half the size, neighbouring pairs that add up to the odd outputs. The templates unfold at
// compile time into one straight-line routine per size. The vector forms run four (SSE) or
// eight (AVX: four slots of two channels) time slots at once, one per lane, every operation
// the same as for a single slot; no form fuses a multiply and an add.

#include "mpeg/synthesis_dct.h"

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

// Four lanes, one time slot each.
struct Lanes {
    __m128 v;
};
inline Lanes operator+(Lanes p, Lanes q) { return {_mm_add_ps(p.v, q.v)}; }
inline Lanes operator-(Lanes p, Lanes q) { return {_mm_sub_ps(p.v, q.v)}; }
inline Lanes operator*(Lanes p, float f) { return {_mm_mul_ps(p.v, _mm_set1_ps(f))}; }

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
    Lanes x[N];
    for (int k = 0; k < N; k += 4) {
        __m128 r[4];
        loadColumns(in, k, r);
        for (int i = 0; i < 4; ++i) x[k + i] = {r[i]};
    }
    Lanes X[N];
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

// Eight lanes: the four slots of channel 0 in the low half, of channel 1 in the high half.
// Plain AVX adds and multiplies (no FMA target), so no operation is fused.
struct WideLanes {
    __m256 v;
};
[[gnu::target("avx")]] inline WideLanes operator+(WideLanes p, WideLanes q) {
    return {_mm256_add_ps(p.v, q.v)};
}
[[gnu::target("avx")]] inline WideLanes operator-(WideLanes p, WideLanes q) {
    return {_mm256_sub_ps(p.v, q.v)};
}
[[gnu::target("avx")]] inline WideLanes operator*(WideLanes p, float f) {
    return {_mm256_mul_ps(p.v, _mm256_set1_ps(f))};
}

template <int N>
[[gnu::target("avx")]] void transformPairAvx(const float* in0, const float* in1, float* out0,
                                             float* out1) {
    WideLanes x[N];
    for (int k = 0; k < N; k += 4) {
        __m128 a[4];
        __m128 b[4];
        loadColumns(in0, k, a);
        loadColumns(in1, k, b);
        for (int i = 0; i < 4; ++i) x[k + i] = {_mm256_set_m128(b[i], a[i])};
    }
    WideLanes X[N];
    dct<N>(x, X);
    for (int k = 0; k < N; k += 4) {
        __m128 a[4];
        __m128 b[4];
        for (int i = 0; i < 4; ++i) {
            a[i] = _mm256_castps256_ps128(X[k + i].v);
            b[i] = _mm256_extractf128_ps(X[k + i].v, 1);
        }
        storeColumns(out0, k, a);
        storeColumns(out1, k, b);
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
