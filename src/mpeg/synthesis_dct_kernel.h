#pragma once
// A recursive even/odd split of the cosine transform: the sums x[i] + x[n-1-i] give the even
// outputs, the differences scaled by 1 / (2 cos((2i + 1) pi / 2n)) give, after a transform of
// half the size, neighbouring pairs that add up to the odd outputs. The templates unfold at
// compile time into one straight-line routine per size. The vector forms run four (SSE) or
// eight (AVX: four slots of two channels) time slots at once, one per lane, every operation
// the same as for a single slot; no form fuses a multiply and an add.
// The template is shared by the scalar form (synthesis_dct.cpp) and the vector forms
// (synthesis_dct_x86.cpp).

#include "mpeg/synthesis_tables.h"

namespace slideshow {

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

}  // namespace slideshow
