/*
 * Resamples a picture in two passes, first across each source row and then down the columns.
 * makeTaps works out once per direction which source samples feed each output sample and with what
 * weights. resamplePixels then walks the output rows, calls filterAcross for source rows as they
 * come into reach, and sums the filtered rows by their downward weights. Values stay floating
 * point between the passes and are rounded once, in toSample.
 */
#include "picture/picture_resampler.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

namespace slideshow {

namespace {

constexpr double lobes = 3.0;

// The product of sinc(x) and sinc(x / 3). Near 0 the formula would divide 0 by 0, so its limit 1
// is returned; from 3 lobes outwards the weight is 0.
double lanczos(double x) {
    x = std::abs(x);
    if (x < 1e-9) return 1.0;
    if (x >= lobes) return 0.0;
    const double px = std::numbers::pi * x;
    return lobes * std::sin(px) * std::sin(px / lobes) / (px * px);
}

// The source samples and weights that make each output sample of one direction.
struct Taps {
    std::vector<std::int32_t> first;  // per output sample: its first source sample
    std::vector<std::int32_t> count;  // per output sample: how many follow
    std::vector<float> weights;       // per output sample: `width` weights, summing to 1
    std::int32_t width = 0;
};

// For 8 samples to 4, scale and stretch are 2, support is 6 and width 13. Output 0 is centred at
// 0.5 and reaches from -5.5 to 6.5, which the picture's edge cuts to samples 0 to 6, a count of 7.
Taps makeTaps(std::int32_t in, std::int32_t out) {
    const double scale = static_cast<double>(in) / out;
    const double stretch = std::max(scale, 1.0);  // shrinking widens the filter
    const double support = lobes * stretch;
    Taps taps;
    taps.width = static_cast<std::int32_t>(std::ceil(support)) * 2 + 1;
    taps.first.resize(static_cast<std::size_t>(out));
    taps.count.resize(static_cast<std::size_t>(out));
    taps.weights.assign(static_cast<std::size_t>(out) * taps.width, 0.0f);
    for (std::int32_t o = 0; o < out; ++o) {
        // Samples sit at the middle of their pixels, hence the two halves; without them the result
        // would be shifted against the source.
        const double centre = (o + 0.5) * scale - 0.5;
        const auto low =
            std::max<std::int32_t>(0, static_cast<std::int32_t>(std::ceil(centre - support)));
        const auto high =
            std::min<std::int32_t>(in - 1, static_cast<std::int32_t>(std::floor(centre + support)));
        const std::int32_t count = std::min(high - low + 1, taps.width);
        float* weights = &taps.weights[static_cast<std::size_t>(o) * taps.width];
        double sum = 0;
        for (std::int32_t k = 0; k < count; ++k) {
            const double w = lanczos((low + k - centre) / stretch);
            weights[k] = static_cast<float>(w);
            sum += w;
        }
        // The raw weights do not add up to 1, least of all where the edge cuts the window.
        // Dividing by their sum keeps an evenly coloured area at its value.
        for (std::int32_t k = 0; k < count; ++k) {
            weights[k] = static_cast<float>(weights[k] / sum);
        }
        taps.first[static_cast<std::size_t>(o)] = low;
        taps.count[static_cast<std::size_t>(o)] = count;
    }
    return taps;
}

// One source row filtered across into outWidth x 3 samples (blue, green, red).
void filterAcross(const std::uint8_t* source, const Taps& across, std::int32_t outWidth,
                  float* row) {
    for (std::int32_t x = 0; x < outWidth; ++x) {
        const std::uint8_t* from = source + across.first[x] * bytesPerPixel;
        const float* weights = &across.weights[static_cast<std::size_t>(x) * across.width];
        float b = 0, g = 0, r = 0;
        for (std::int32_t k = 0; k < across.count[x]; ++k, from += bytesPerPixel) {
            b += weights[k] * from[0];
            g += weights[k] * from[1];
            r += weights[k] * from[2];
        }
        row[3 * x] = b;
        row[3 * x + 1] = g;
        row[3 * x + 2] = r;
    }
}

// The filter has negative weights, so a sum can fall below 0 or above 255 next to sharp edges. It
// must be clamped before the cast, which is undefined for values that do not fit; the 0.5 turns
// truncation into rounding.
std::uint8_t toSample(float value) {
    return static_cast<std::uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

}  // namespace

PixelBuffer resamplePixels(const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                           std::int32_t outWidth, std::int32_t outHeight) {
    if (pixels == nullptr || width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) {
        return nullptr;
    }
    PixelBuffer out = allocatePixels(outWidth, outHeight);
    if (!out) return nullptr;
    const Taps across = makeTaps(width, outWidth);
    const Taps down = makeTaps(height, outHeight);

    // Rows filtered across as the downward filter first needs them, kept in a ring that holds
    // as many rows as the downward filter is tall: source rows are needed in rising order.
    const std::size_t rowSamples = static_cast<std::size_t>(outWidth) * 3;
    std::vector<float> ring;
    std::vector<float> sums;
    try {
        ring.resize(rowSamples * static_cast<std::size_t>(down.width));
        sums.resize(rowSamples);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    std::int32_t filtered = 0;  // source rows filtered so far
    // Row y takes the slot of row y - down.width. No window is taller than down.width and the
    // windows only move downwards, so the overwritten row is no longer needed.
    auto ringRow = [&](std::int32_t y) {
        return &ring[rowSamples * static_cast<std::size_t>(y % down.width)];
    };
    for (std::int32_t y = 0; y < outHeight; ++y) {
        const std::int32_t last = down.first[y] + down.count[y];
        // filtered carries over from one output row to the next, so a source row shared by several
        // windows is filtered across only once.
        for (; filtered < last; ++filtered) {
            const std::size_t at = static_cast<std::size_t>(filtered) * width * bytesPerPixel;
            filterAcross(pixels + at, across, outWidth, ringRow(filtered));
        }
        std::fill(sums.begin(), sums.end(), 0.0f);
        const float* weights = &down.weights[static_cast<std::size_t>(y) * down.width];
        for (std::int32_t k = 0; k < down.count[y]; ++k) {
            const float* row = ringRow(down.first[y] + k);
            const float w = weights[k];
            for (std::size_t i = 0; i < rowSamples; ++i) sums[i] += w * row[i];
        }
        std::uint8_t* target = out.get() + static_cast<std::size_t>(y) * outWidth * bytesPerPixel;
        for (std::int32_t x = 0; x < outWidth; ++x, target += bytesPerPixel) {
            target[0] = toSample(sums[3 * x]);
            target[1] = toSample(sums[3 * x + 1]);
            target[2] = toSample(sums[3 * x + 2]);
            target[3] = 0;
        }
    }
    return out;
}

}  // namespace slideshow
