// The Layer I and II conformance vectors against their reference decodings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "mpeg_test_support.h"

namespace slideshow::test {
namespace {

struct Difference {
    double rms = 0;
    double maximum = 0;
    double signalRms = 0;
    double signalPeak = 0;
    std::size_t compared = 0;
};

// The window of the filterbank comes from an eight-term cosine series, which departs from
// the standard's window table by up to about 16 units of its peak of 37519. That costs about
// 8e-4 of the signal (-62 dB) on every vector; on top of it the reference is rounded (0.29
// rms, 0.5 at most). A fault in the layer decoding is far larger than either.
constexpr double windowRelativeRms = 1.2e-3;
constexpr double windowRelativeMax = 2.0e-3;

// The decoder's float output without its final block, against the rounded reference.
Difference compareWithReference(const std::vector<float>& output, std::size_t blockSamples,
                                const std::vector<std::int16_t>& reference) {
    Difference d;
    const std::size_t usable = output.size() >= blockSamples ? output.size() - blockSamples : 0;
    d.compared = std::min(usable, reference.size());
    double sum = 0;
    double signal = 0;
    for (std::size_t i = 0; i < d.compared; ++i) {
        const double value = std::clamp(static_cast<double>(output[i]), -32768.0, 32767.0);
        const double diff = value - reference[i];
        sum += diff * diff;
        d.maximum = std::max(d.maximum, std::abs(diff));
        signal += static_cast<double>(reference[i]) * reference[i];
        d.signalPeak = std::max(d.signalPeak, std::abs(static_cast<double>(reference[i])));
    }
    d.rms = d.compared ? std::sqrt(sum / static_cast<double>(d.compared)) : 0;
    d.signalRms = d.compared ? std::sqrt(signal / static_cast<double>(d.compared)) : 0;
    return d;
}

class ConformanceTest : public testing::TestWithParam<const char*> {};

TEST_P(ConformanceTest, FloatOutputMatchesReferenceAndSixteenBitTruncatesIt) {
    const std::string name = GetParam();
    const auto bitstream = readFile(vectorPath(name + ".bit"));
    const auto reference = asShorts(readFile(vectorPath(name + ".pcm")));
    ASSERT_FALSE(bitstream.empty());

    std::vector<std::uint8_t> floatPcm;
    int stereo = 0;
    ASSERT_TRUE(decodeAll(bitstream, {0, 0, 0}, floatPcm, nullptr, &stereo));
    const auto samples = asFloats(floatPcm);
    const std::size_t blockSamples = 1152u * (stereo ? 2 : 1);
    ASSERT_EQ(samples.size() % blockSamples, 0u);

    const Difference d = compareWithReference(samples, blockSamples, reference);
    EXPECT_GT(d.compared, reference.size() / 2);
    EXPECT_LE(d.rms, 0.35 + windowRelativeRms * d.signalRms) << name;
    EXPECT_LE(d.maximum, 1.0 + windowRelativeMax * d.signalPeak) << name;

    std::vector<std::uint8_t> shortPcm;
    ASSERT_TRUE(decodeAll(bitstream, {1, 0, 0}, shortPcm));
    const auto shorts = asShorts(shortPcm);
    ASSERT_EQ(shorts.size(), samples.size());
    for (std::size_t i = 0; i < shorts.size(); ++i) {
        const float clamped = std::clamp(samples[i], -32768.0f, 32767.0f);
        ASSERT_EQ(shorts[i], static_cast<int>(std::trunc(clamped))) << name << " sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(LayersOneAndTwo, ConformanceTest,
                         testing::Values("l1-fl1", "l1-fl2", "l1-fl3", "l1-fl4", "l1-fl5",
                                         "l1-fl6", "l1-fl7", "l1-fl8", "l2-fl10", "l2-fl11",
                                         "l2-fl12", "l2-fl13", "l2-fl14", "l2-fl15",
                                         "l2-fl16", "l2-test32"),
                         [](const auto& info) {
                             std::string n = info.param;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

}  // namespace
}  // namespace slideshow::test
