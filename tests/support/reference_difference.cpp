/*
 * Runs once over the samples both spans have, summing squared error and squared reference, then
 * derives the figures that Difference::withinLimits() weighs against each other.
 */
#include "support/reference_difference.h"

#include <algorithm>
#include <cmath>

namespace slideshow::test {

Difference compareWithReference(std::span<const float> decoded,
                                std::span<const std::int16_t> reference) {
    Difference d;
    d.compared = std::min(decoded.size(), reference.size());
    double sum = 0.0;
    double signal = 0.0;
    for (std::size_t i = 0; i < d.compared; ++i) {
        // Without the clamp, a float of 33000 against a clipped reference of 32767 would count as
        // an error of 233.
        const double value = std::clamp(static_cast<double>(decoded[i]), -32768.0, 32767.0);
        const double error = value - reference[i];
        sum += error * error;
        signal += static_cast<double>(reference[i]) * reference[i];
        d.maxAbs = std::max(d.maxAbs, std::fabs(error));
        d.signalPeak = std::max(d.signalPeak, std::fabs(static_cast<double>(reference[i])));
    }
    // Avoids 0 / 0: an empty overlap reports zeros, so only compared tells it from a perfect
    // match.
    d.rms = d.compared ? std::sqrt(sum / static_cast<double>(d.compared)) : 0.0;
    d.signalRms = d.compared ? std::sqrt(signal / static_cast<double>(d.compared)) : 0.0;
    return d;
}

}  // namespace slideshow::test
