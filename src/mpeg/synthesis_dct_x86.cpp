// The synthesis transform's SSE and AVX forms (x86-64 builds only): four (SSE) or eight
// (AVX: four slots of two channels) time slots at once, one per lane.

#include <immintrin.h>

#include "mpeg/simd_lanes.h"
#include "mpeg/simd_x86_forms.h"
#include "mpeg/synthesis_dct_kernel.h"

namespace slideshow {

namespace {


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

}  // namespace

const TransformFunction transformSseForms[3] = {transformSse<32>, transformSse<16>,
                                                transformSse<8>};
const TransformPairFunction transformPairSseForms[3] = {
    transformPairSse<32>, transformPairSse<16>, transformPairSse<8>};
const TransformPairFunction transformPairAvxForms[3] = {
    transformPairAvx<32>, transformPairAvx<16>, transformPairAvx<8>};

}  // namespace slideshow
