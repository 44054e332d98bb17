/*
 * Turns one slot of filterbank samples into interleaved little-endian PCM. writePcm offers the
 * slot to the path's vector writer first and falls back to writeScalar, which handles every layout
 * and picks the conversion and the put overload from the sample type. No state is kept between
 * calls.
 */
#include "mpeg/synthesis_output.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "mpeg/simd_kernels.h"

namespace slideshow {

namespace {

inline std::int16_t toSixteenBit(float value) {
    // Truncation toward zero after the clamp.
    const float clamped = std::min(std::max(value, -32768.0f), 32767.0f);
    // The clamp must come first, since converting a float outside the target's range is undefined.
    // 40000.0 gives 32767 and -1.7 gives -1.
    return static_cast<std::int16_t>(static_cast<int>(clamped));
}

// Little-endian samples, whatever the host.
inline void put(std::uint8_t* at, std::int16_t s) {
    at[0] = static_cast<std::uint8_t>(s & 0xFF);
    at[1] = static_cast<std::uint8_t>((s >> 8) & 0xFF);
}
inline void put(std::uint8_t* at, float value) {
    if constexpr (std::endian::native == std::endian::little) {
        // memcpy, because destination is a byte pointer that need not be aligned for a float.
        std::memcpy(at, &value, 4);
    } else {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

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
            // s1 is not read in the mono-to-stereo layouts; synthesiseBlock leaves it unfilled for
            // one channel.
            const auto v = convert(s0[j]);
            put(destination + size * 2 * j, v);
            put(destination + size * (2 * j + 1), v);
        }
    } else {
        const float* gains = format.gains;
        for (int j = 0; j < n; ++j) {
            // The gain is applied before the clamp, so 30000 at gain 1.5 saturates at 32767
            // instead of wrapping.
            put(destination + size * 2 * j, convert(s0[j] * gains[0]));
            put(destination + size * (2 * j + 1), convert(s0[j] * gains[1]));
        }
    }
}


}  // namespace

void writePcm(std::uint8_t* destination, const float* samples0, const float* samples1, int n,
              const OutputFormat& format, SimdPath path) {
    const PcmWriter vector = simdKernels(path).writePcm;
    // A writer that returns false, as writeSse and writeStereoAvx2 do for layouts they lack, has
    // stored nothing, so the scalar form writes the whole slot.
    if (vector != nullptr && vector(destination, samples0, samples1, n, format)) return;
    if (format.bytesPerSample == 2) {
        writeScalar<std::int16_t>(destination, samples0, samples1, n, format);
    } else {
        writeScalar<float>(destination, samples0, samples1, n, format);
    }
}

}  // namespace slideshow
