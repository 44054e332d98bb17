#pragma once
// PCM output of the synthesis filterbank: n sample instants from one channel's samples, two
// channels', or one channel written to both outputs (with a gain per output, or none), as
// little-endian 16-bit integers (clamped, truncated toward zero) or 32-bit floats.

#include <cstdint>

#include "mpeg/simd_path.h"

namespace slideshow {

struct OutputFormat {
    int channels = 1;            // output channels, 1 or 2
    int bytesPerSample = 2;      // 2: 16-bit integers, 4: floats
    bool monoToStereo = false;   // one channel written to both outputs
    const float* gains = nullptr;  // with monoToStereo: the two outputs' gains, or null
};

// n is a multiple of 8. Every path writes the same bytes.
void writePcm(std::uint8_t* destination, const float* samples0, const float* samples1, int n,
              const OutputFormat& format, SimdPath path);

}  // namespace slideshow
