// The PCM output's SSE and AVX2 forms (x86-64 builds only).

#include <cstring>

#include <immintrin.h>

#include "mpeg/simd_x86_forms.h"

namespace slideshow {

// Whole vectors of one or two channels (x86 is little-endian); false for the other layouts.
bool writeSse(std::uint8_t* destination, const float* s0, const float* s1, int n,
              const OutputFormat& format) {
    // Refused before any store, so the caller can still have the whole slot written by another
    // form; the gains are never looked at here.
    if (format.monoToStereo) return false;
    if (format.bytesPerSample == 4) {
        if (format.channels == 1) {
            // Mono floats are already in output order and byte order, so they are copied
            // unchanged.
            std::memcpy(destination, s0, 4 * static_cast<std::size_t>(n));
            return true;
        }
        // No tail loop is needed, as n is a multiple of 8.
        for (int j = 0; j < n; j += 4) {
            const __m128 l = _mm_loadu_ps(s0 + j);
            const __m128 r = _mm_loadu_ps(s1 + j);
            float* out = reinterpret_cast<float*>(destination) + 2 * j;
            // Gives l0 r0 l1 r1, and the next store l2 r2 l3 r3: eight floats for four instants,
            // hence the offset 2 * j.
            _mm_storeu_ps(out, _mm_unpacklo_ps(l, r));
            _mm_storeu_ps(out + 4, _mm_unpackhi_ps(l, r));
        }
        return true;
    }
    const __m128 low = _mm_set1_ps(-32768.0f);
    const __m128 high = _mm_set1_ps(32767.0f);
    auto truncated = [&](const float* at) {
        // Clamping first matters because the conversion yields the most negative integer for
        // values beyond 32 bits: 3e9 would otherwise end up as -32768 instead of 32767.
        return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_loadu_ps(at), low), high));
    };
    if (format.channels == 1) {
        for (int j = 0; j < n; j += 8) {
            // Each pass takes two vectors of four to fill one 16-byte store, which is why n must
            // be a multiple of 8 here. The pack's own saturation changes nothing after the clamp.
            const __m128i packed = _mm_packs_epi32(truncated(s0 + j), truncated(s0 + j + 4));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 2 * j), packed);
        }
        return true;
    }
    for (int j = 0; j < n; j += 4) {
        const __m128i l = truncated(s0 + j);
        const __m128i r = truncated(s1 + j);
        // Interleaving is done on the 32-bit integers, then the pack narrows them in order to l0
        // r0 l1 r1 l2 r2 l3 r3. An instant takes 4 bytes, so j = 4 starts at byte 16.
        const __m128i packed = _mm_packs_epi32(_mm_unpacklo_epi32(l, r), _mm_unpackhi_epi32(l, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 4 * j), packed);
    }
    return true;
}

// Two channels interleaved eight sample instants at a time, with the SSE form's operations;
// false for the other layouts.
[[gnu::target("avx2")]] bool writeStereoAvx2(std::uint8_t* destination, const float* s0,
                                             const float* s1, int n, const OutputFormat& format) {
    if (format.monoToStereo || format.channels != 2) return false;
    if (format.bytesPerSample == 4) {
        float* out = reinterpret_cast<float*>(destination);
        for (int j = 0; j < n; j += 8) {
            const __m256 l = _mm256_loadu_ps(s0 + j);
            const __m256 r = _mm256_loadu_ps(s1 + j);
            const __m256 low = _mm256_unpacklo_ps(l, r);   // instants 0, 1 | 4, 5
            const __m256 high = _mm256_unpackhi_ps(l, r);  // instants 2, 3 | 6, 7
            // The unpacks work within each 128-bit half, so storing low and high directly would
            // give the order 0, 1, 4, 5. Selector 0x20 joins the two lower halves (instants 0 to
            // 3), 0x31 the two upper ones (4 to 7).
            _mm256_storeu_ps(out + 2 * j, _mm256_permute2f128_ps(low, high, 0x20));
            _mm256_storeu_ps(out + 2 * j + 8, _mm256_permute2f128_ps(low, high, 0x31));
        }
        return true;
    }
    const __m256 low = _mm256_set1_ps(-32768.0f);
    const __m256 high = _mm256_set1_ps(32767.0f);
    for (int j = 0; j < n; j += 8) {
        const __m256i l = _mm256_cvttps_epi32(
            _mm256_min_ps(_mm256_max_ps(_mm256_loadu_ps(s0 + j), low), high));
        const __m256i r = _mm256_cvttps_epi32(
            _mm256_min_ps(_mm256_max_ps(_mm256_loadu_ps(s1 + j), low), high));
        // Per 128-bit half: instants 0, 1 then 2, 3 (and 4, 5 then 6, 7), packed in order.
        const __m256i packed =
            _mm256_packs_epi32(_mm256_unpacklo_epi32(l, r), _mm256_unpackhi_epi32(l, r));
        // No permute is needed here, unlike for floats, because the pack also works within each
        // half and so undoes the split.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + 4 * j), packed);
    }
    return true;
}

}  // namespace slideshow
