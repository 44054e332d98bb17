#pragma once
// The lag of a decoded signal behind its source (encoder and decoder delay together).

#include <cstddef>
#include <cstdint>
#include <span>

namespace slideshow::test {

// The lag in [minLag, maxLag] at which decoded, read lag frames later, fits the first channel
// of source best: the least squared error over source frames [first, last), leaving out the
// frames whose partner lies outside decoded. The smallest such lag on a tie.
template <typename Sample>
int bestFitLag(std::span<const std::int16_t> source, std::span<const Sample> decoded,
               int channels, int minLag, int maxLag, int first, int last) {
    const int decodedFrames = static_cast<int>(decoded.size()) / channels;
    int best = minLag;
    double bestError = 1e300;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        double error = 0;
        for (int i = first; i < last; ++i) {
            if (i + lag < 0 || i + lag >= decodedFrames) continue;
            const double d = decoded[static_cast<std::size_t>((i + lag) * channels)] -
                             source[static_cast<std::size_t>(i * channels)];
            error += d * d;
        }
        if (error < bestError) {
            bestError = error;
            best = lag;
        }
    }
    return best;
}

}  // namespace slideshow::test
