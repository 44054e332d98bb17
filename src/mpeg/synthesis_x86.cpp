// The synthesis ring's 128-bit column stores (x86-64 builds only).

#include <xmmintrin.h>

#include "mpeg/simd_x86_forms.h"

namespace slideshow {

namespace {

// storeColumns<16> in 128-bit moves: runs of four, reversed where the order runs down. The
// last run of each part starts early, so that no store leaves its column; the entries it
// writes twice get the same value.
inline __m128 reversed(const float* at) {
    return _mm_shuffle_ps(_mm_loadu_ps(at), _mm_loadu_ps(at), _MM_SHUFFLE(0, 1, 2, 3));
}

}  // namespace

void storeColumns16Sse(const float* x, float* even, float* odd) {
    for (int j = 0; j < 16; j += 4) _mm_storeu_ps(even + j, reversed(x + 13 - j));
    even[16] = x[0];
    for (int j = 17; j < 29; j += 4) _mm_storeu_ps(even + j, _mm_loadu_ps(x + j - 16));
    _mm_storeu_ps(even + 28, _mm_loadu_ps(x + 12));
    for (int j = 0; j < 16; j += 4) _mm_storeu_ps(odd + j, _mm_loadu_ps(x + 16 + j));
    odd[16] = 0.0f;
    for (int j = 17; j < 29; j += 4) _mm_storeu_ps(odd + j, reversed(x + 45 - j));
    _mm_storeu_ps(odd + 28, reversed(x + 17));
}

}  // namespace slideshow
