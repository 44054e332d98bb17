#pragma once
// Decoded sound against the rounded 16-bit reference decoding of a conformance vector.

#include <cstddef>
#include <cstdint>
#include <span>

namespace slideshow::test {

struct Difference {
    double rms = 0.0;
    double maxAbs = 0.0;
    double signalRms = 0.0;  // of the reference over the compared samples
    double signalPeak = 0.0;
    std::size_t compared = 0;
    // The limits for float output: the reference's rounding (0.29 rms, 0.5 at most; 0.35 and
    // 1.0 allowed) plus the synthesis window. That window comes from an eight-term cosine
    // series, which departs from the standard's window table by up to about 16 units of its
    // peak of 37519: about 8e-4 of the signal (-62 dB). A fault in the decoding is far larger.
    static constexpr double windowRelativeRms = 1.2e-3;
    static constexpr double windowRelativeMax = 2.0e-3;
    bool withinLimits() const {
        return rms <= 0.35 + windowRelativeRms * signalRms &&
               maxAbs <= 1.0 + windowRelativeMax * signalPeak;
    }
};

// Compares decoded samples, clamped to 16 bits, with the reference over the samples both have.
Difference compareWithReference(std::span<const float> decoded,
                                std::span<const std::int16_t> reference);

}  // namespace slideshow::test
