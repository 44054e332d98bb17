// The IMDCT's SSE and AVX forms (x86-64 builds only): four or eight subbands at once, one
// per lane.

#include <immintrin.h>

#include "mpeg/layer3_imdct_kernel.h"
#include "mpeg/simd_lanes.h"
#include "mpeg/simd_x86_forms.h"

namespace slideshow {

using namespace imdct_kernel;

namespace {

// Columns k .. k + 3 of four rows of 18 lines, transposed: c[j] holds line k + j of each row.
inline void loadColumns(const float* rows, int k, __m128* c) {
    for (int l = 0; l < 4; ++l) c[l] = _mm_loadu_ps(rows + 18 * l + k);
    _MM_TRANSPOSE4_PS(c[0], c[1], c[2], c[3]);
}

// Four subbands; sb is a multiple of 4.
struct SseLanes {
    using V = Lanes4;
    using Mask = __m128;
    static constexpr int count = 4;
    // Lines 16 and 17 come from the columns 14 .. 17, so no load leaves the subband's row.
    static void loadLines(const float* lines, V* x) {
        __m128 c[4];
        for (int k = 0; k < 16; k += 4) {
            loadColumns(lines, k, c);
            for (int j = 0; j < 4; ++j) x[k + j] = {c[j]};
        }
        loadColumns(lines, 14, c);
        x[16] = {c[2]};
        x[17] = {c[3]};
    }
    static V load(const float* p) { return {_mm_loadu_ps(p)}; }
    static void store(float* p, V v) { _mm_storeu_ps(p, v.v); }
    static Mask isZero(V v) { return _mm_cmpeq_ps(v.v, _mm_setzero_ps()); }
    static Mask both(Mask a, Mask b) { return _mm_and_ps(a, b); }
    static bool all(Mask m) { return _mm_movemask_ps(m) == 15; }
    static bool any(Mask m) { return _mm_movemask_ps(m) != 0; }
    static V pick(Mask m, V a, V b) {
        return {_mm_or_ps(_mm_and_ps(m, a.v), _mm_andnot_ps(m, b.v))};
    }
    static V negateOdd(V v, int) {
        const __m128 odd = _mm_castsi128_ps(_mm_set_epi32(INT32_MIN, 0, INT32_MIN, 0));
        return {_mm_xor_ps(v.v, odd)};
    }
};

// Eight subbands; sb is a multiple of 8.
struct AvxLanes {
    using V = Lanes8;
    using Mask = Lanes8;  // all bits set in a lane where true
    static constexpr int count = 8;
    [[gnu::target("avx")]] static void loadLines(const float* lines, V* x) {
        __m128 a[4], b[4];
        for (int k = 0; k < 16; k += 4) {
            loadColumns(lines, k, a);
            loadColumns(lines + 72, k, b);
            for (int j = 0; j < 4; ++j) x[k + j] = {_mm256_set_m128(b[j], a[j])};
        }
        loadColumns(lines, 14, a);
        loadColumns(lines + 72, 14, b);
        x[16] = {_mm256_set_m128(b[2], a[2])};
        x[17] = {_mm256_set_m128(b[3], a[3])};
    }
    [[gnu::target("avx")]] static V load(const float* p) { return {_mm256_loadu_ps(p)}; }
    [[gnu::target("avx")]] static void store(float* p, V v) { _mm256_storeu_ps(p, v.v); }
    [[gnu::target("avx")]] static Mask isZero(V v) {
        return {_mm256_cmp_ps(v.v, _mm256_setzero_ps(), _CMP_EQ_OQ)};
    }
    [[gnu::target("avx")]] static Mask both(Mask a, Mask b) { return {_mm256_and_ps(a.v, b.v)}; }
    [[gnu::target("avx")]] static bool all(Mask m) { return _mm256_movemask_ps(m.v) == 255; }
    [[gnu::target("avx")]] static bool any(Mask m) { return _mm256_movemask_ps(m.v) != 0; }
    [[gnu::target("avx")]] static V pick(Mask m, V a, V b) {
        return {_mm256_blendv_ps(b.v, a.v, m.v)};
    }
    [[gnu::target("avx")]] static V negateOdd(V v, int) {
        const __m256 odd = _mm256_castsi256_ps(
            _mm256_set_epi32(INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0));
        return {_mm256_xor_ps(v.v, odd)};
    }
};

}  // namespace

void imdctSubbandsSse(const float* lines, float* overlap, float (*out)[32], int subbands,
                      int longSubbands, int blockType) {
    imdctAll<SseLanes>(lines, overlap, out, subbands, longSubbands, blockType);
}

[[gnu::target("avx")]] void imdctSubbandsAvx(const float* lines, float* overlap,
                                             float (*out)[32], int subbands, int longSubbands,
                                             int blockType) {
    imdctAll<AvxLanes>(lines, overlap, out, subbands, longSubbands, blockType);
}

}  // namespace slideshow
