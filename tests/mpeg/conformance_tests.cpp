// The Layer I and II conformance vectors against their reference decodings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "mpeg_test_support.h"
#include "support/reference_difference.h"

namespace slideshow::test {
namespace {

// The limits of the window and the reference's rounding (see Difference).
constexpr double windowRelativeRms = Difference::windowRelativeRms;
constexpr double windowRelativeMax = Difference::windowRelativeMax;

// The decoder's float output without its final block, against the rounded reference.
Difference compareWithReference(const std::vector<float>& output, std::size_t blockSamples,
                                const std::vector<std::int16_t>& reference) {
    // The size is unsigned, so an output shorter than a block must give 0 here instead of wrapping
    // round to a huge count.
    const std::size_t usable = output.size() >= blockSamples ? output.size() - blockSamples : 0;
    // The qualifier is needed: the function of the same name in this unnamed namespace hides the
    // outer one from an unqualified call.
    return test::compareWithReference(std::span(output).first(usable), reference);
}

// The parameter is a vector's base name, to which the test adds .bit for the stream and .pcm for
// the reference.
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
    // Without a minimum overlap a nearly empty output would meet both limits below. An empty
    // reference fails here too, since 0 is not greater than 0.
    EXPECT_GT(d.compared, reference.size() / 2);
    // Each limit is a fixed allowance plus a part that grows with the signal. Rounding the
    // reference to whole numbers alone accounts for about 0.29 of the rms.
    EXPECT_LE(d.rms, 0.35 + windowRelativeRms * d.signalRms) << name;
    EXPECT_LE(d.maxAbs, 1.0 + windowRelativeMax * d.signalPeak) << name;

    std::vector<std::uint8_t> shortPcm;
    ASSERT_TRUE(decodeAll(bitstream, {1, 0, 0}, shortPcm));
    const auto shorts = asShorts(shortPcm);
    ASSERT_EQ(shorts.size(), samples.size());
    for (std::size_t i = 0; i < shorts.size(); ++i) {
        // Clamping comes before truncation, so 40000.0 must appear as 32767. Truncation goes
        // towards zero: -3.7 becomes -3, where rounding or flooring would give -4.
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
                             // Test names may not contain dashes, so l1-fl1 runs as l1_fl1.
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

}  // namespace
}  // namespace slideshow::test
