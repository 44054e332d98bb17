// A recursive even/odd split of the cosine transform: the sums x[i] + x[n-1-i] give the even
// outputs, the differences scaled by 1 / (2 cos((2i + 1) pi / 2n)) give, after a transform of
// half the size, neighbouring pairs that add up to the odd outputs. The templates unfold at
// compile time into one straight-line routine per size.

#include "mpeg/synthesis_dct.h"

#include "mpeg/synthesis_tables.h"

namespace slideshow {

namespace {

template <int N>
[[gnu::always_inline]] inline void dct(const float* x, float* out) {
    if constexpr (N == 1) {
        out[0] = x[0];
    } else {
        constexpr int half = N / 2;
        float sums[half];
        float diffs[half];
        for (int i = 0; i < half; ++i) {
            sums[i] = x[i] + x[N - 1 - i];
            diffs[i] = (x[i] - x[N - 1 - i]) * dctCosTable[half + i];
        }
        float even[half];
        float odd[half];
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
[[gnu::always_inline]] inline void transform(const float* in, float* a, float* b) {
    constexpr int m = N / 2;
    float x[N];
    dct<N>(in, x);
    for (int r = 0; r <= m; ++r) {
        a[16 * r] = x[m - r];
    }
    for (int r = 0; r < m; ++r) {
        b[16 * r] = x[m + r];
    }
}

}  // namespace

void synthesisTransform32(const float* in, float* a, float* b) { transform<32>(in, a, b); }
void synthesisTransform16(const float* in, float* a, float* b) { transform<16>(in, a, b); }
void synthesisTransform8(const float* in, float* a, float* b) { transform<8>(in, a, b); }

}  // namespace slideshow
