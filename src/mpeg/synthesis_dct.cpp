// A recursive even/odd split of the cosine transform: the sums x[i] + x[n-1-i] give the even
// outputs, the differences scaled by 1 / (2 cos((2i + 1) pi / 2n)) give, after a transform of
// half the size, neighbouring pairs that add up to the odd outputs. The templates unfold at
// compile time into one straight-line routine per size. With 128-bit vectors it runs four
// time slots at once, one per lane, every operation the same as for a single slot.

#include "mpeg/synthesis_dct.h"

#include "mpeg/synthesis_tables.h"

#if defined(__SSE__)
#include <xmmintrin.h>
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

#if defined(__SSE__)
// Four lanes, one time slot each.
struct Lanes {
    __m128 v;
};
inline Lanes operator+(Lanes p, Lanes q) { return {_mm_add_ps(p.v, q.v)}; }
inline Lanes operator-(Lanes p, Lanes q) { return {_mm_sub_ps(p.v, q.v)}; }
inline Lanes operator*(Lanes p, float f) { return {_mm_mul_ps(p.v, _mm_set1_ps(f))}; }

template <int N>
[[gnu::always_inline]] inline void transformFour(const float* in, float* out) {
    Lanes x[N];
    for (int k = 0; k < N; k += 4) {
        __m128 r0 = _mm_loadu_ps(in + k);
        __m128 r1 = _mm_loadu_ps(in + 32 + k);
        __m128 r2 = _mm_loadu_ps(in + 64 + k);
        __m128 r3 = _mm_loadu_ps(in + 96 + k);
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        x[k] = {r0};
        x[k + 1] = {r1};
        x[k + 2] = {r2};
        x[k + 3] = {r3};
    }
    Lanes X[N];
    dct<N>(x, X);
    for (int k = 0; k < N; k += 4) {
        __m128 r0 = X[k].v;
        __m128 r1 = X[k + 1].v;
        __m128 r2 = X[k + 2].v;
        __m128 r3 = X[k + 3].v;
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        _mm_storeu_ps(out + k, r0);
        _mm_storeu_ps(out + 32 + k, r1);
        _mm_storeu_ps(out + 64 + k, r2);
        _mm_storeu_ps(out + 96 + k, r3);
    }
}
#endif

template <int N>
void cosineTransformFour(const float* in, float* out) {
#if defined(__SSE__)
    transformFour<N>(in, out);
#else
    for (int q = 0; q < 4; ++q) {
        dct<N>(in + 32 * q, out + 32 * q);
    }
#endif
}

}  // namespace

void cosineTransformFour32(const float* in, float* out) { cosineTransformFour<32>(in, out); }
void cosineTransformFour16(const float* in, float* out) { cosineTransformFour<16>(in, out); }
void cosineTransformFour8(const float* in, float* out) { cosineTransformFour<8>(in, out); }

}  // namespace slideshow
