/*
 * Turns float samples into little-endian PCM bytes, interleaved when there are two outputs. The
 * entry point tries the vector writer first when the path allows it; that writer either finishes
 * the whole job or declines before touching the destination, so the scalar writer can then start
 * from the beginning. Integer output is clamped, float output passes through unclamped. No state
 * is kept between calls.
 */
#include "mpeg/synthesis_output.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(SLIDESHOW_X86_SIMD)
#include <emmintrin.h>
#endif

namespace slideshow {

namespace {

// The clamp comes before the cast because converting a float outside the range of int is
// undefined. 40000.0 gives 32767 and -1.9 gives -1.
inline std::int16_t toSixteenBit(float value) {
    // Truncation toward zero after the clamp.
    const float clamped = std::min(std::max(value, -32768.0f), 32767.0f);
    return static_cast<std::int16_t>(static_cast<int>(clamped));
}

// Little-endian samples, whatever the host.
inline void put(std::uint8_t* at, std::int16_t s) {
    // For -2 (0xFFFE) the bytes are 0xFE, then 0xFF.
    at[0] = static_cast<std::uint8_t>(s & 0xFF);
    at[1] = static_cast<std::uint8_t>((s >> 8) & 0xFF);
}
inline void put(std::uint8_t* at, float value) {
    if constexpr (std::endian::native == std::endian::little) {
        // A byte copy needs no float alignment of the destination.
        std::memcpy(at, &value, 4);
    } else {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

// Sample sets the width, and the type that convert returns picks the matching put. s1 is read only
// in the layout with two separate channels.
template <typename Sample>
void writeScalar(std::uint8_t* destination, const float* s0, const float* s1, int n,
                 const OutputFormat& format) {
    constexpr int size = sizeof(Sample);
    auto convert = [](float v) {
        if constexpr (size == 2) {
            return toSixteenBit(v);
        } else {
            return v;
        }
    };
    if (format.channels == 1) {
        for (int j = 0; j < n; ++j) put(destination + size * j, convert(s0[j]));
    } else if (!format.monoToStereo) {
        for (int j = 0; j < n; ++j) {
            put(destination + size * 2 * j, convert(s0[j]));
            put(destination + size * (2 * j + 1), convert(s1[j]));
        }
    } else if (format.gains == nullptr) {
        for (int j = 0; j < n; ++j) {
            const auto v = convert(s0[j]);
            put(destination + size * 2 * j, v);
            put(destination + size * (2 * j + 1), v);
        }
    } else {
        const float* gains = format.gains;
        for (int j = 0; j < n; ++j) {
            // The gain comes before the clamp, so 30000 with a gain of 1.5 saturates at 32767.
            put(destination + size * 2 * j, convert(s0[j] * gains[0]));
            put(destination + size * (2 * j + 1), convert(s0[j] * gains[1]));
        }
    }
}

#if defined(SLIDESHOW_X86_SIMD)
// Whole vectors of one or two channels (x86 is little-endian); false for the other layouts.
bool writeSse(std::uint8_t* destination, const float* s0, const float* s1, int n,
              const OutputFormat& format) {
    if (format.monoToStereo) return false;
    if (format.bytesPerSample == 4) {
        if (format.channels == 1) {
            std::memcpy(destination, s0, 4 * static_cast<std::size_t>(n));
            return true;
        }
        for (int j = 0; j < n; j += 4) {
            const __m128 l = _mm_loadu_ps(s0 + j);
            const __m128 r = _mm_loadu_ps(s1 + j);
            float* out = reinterpret_cast<float*>(destination) + 2 * j;
            // The two stores hold l0 r0 l1 r1 and l2 r2 l3 r3, eight floats for four sample
            // instants.
            _mm_storeu_ps(out, _mm_unpacklo_ps(l, r));
            _mm_storeu_ps(out + 4, _mm_unpackhi_ps(l, r));
        }
        return true;
    }
    const __m128 low = _mm_set1_ps(-32768.0f);
    const __m128 high = _mm_set1_ps(32767.0f);
    auto truncated = [&](const float* at) {
        return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_loadu_ps(at), low), high));
    };
    if (format.channels == 1) {
        for (int j = 0; j < n; j += 8) {
            // Each pass writes 16 bytes for eight samples, so an n that is not a multiple of 8
            // would run past the end.
            const __m128i packed = _mm_packs_epi32(truncated(s0 + j), truncated(s0 + j + 4));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 2 * j), packed);
        }
        return true;
    }
    for (int j = 0; j < n; j += 4) {
        const __m128i l = truncated(s0 + j);
        const __m128i r = truncated(s1 + j);
        // Interleaving at 32 bits first makes the pack leave l0 r0 to l3 r3 in order. Its own
        // saturation changes nothing, as the values already fit.
        const __m128i packed = _mm_packs_epi32(_mm_unpacklo_epi32(l, r), _mm_unpackhi_epi32(l, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 4 * j), packed);
    }
    return true;
}
#endif

}  // namespace

void writePcm(std::uint8_t* destination, const float* samples0, const float* samples1, int n,
              const OutputFormat& format, SimdPath path) {
#if defined(SLIDESHOW_X86_SIMD)
    if (path != SimdPath::Scalar && writeSse(destination, samples0, samples1, n, format)) return;
#else
    (void)path;
#endif
    // bytesPerSample must be 2 or 4: here everything but 2 means floats, in writeSse everything
    // but 4 means integers.
    if (format.bytesPerSample == 2) {
        writeScalar<std::int16_t>(destination, samples0, samples1, n, format);
    } else {
        writeScalar<float>(destination, samples0, samples1, n, format);
    }
}

}  // namespace slideshow
