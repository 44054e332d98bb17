// Every Layer III conformance vector against its reference decoding.

#include <gtest/gtest.h>

#include "layer3_test_support.h"

namespace slideshow {
namespace {

using namespace layer3test;

struct VectorCase {
    const char* name;
    int sampleRate;
    int channels;
    // l3-si_huff drives granules 9 to 14 far beyond full scale: 12 to 70% of their reference
    // samples are clipped, and the unclipped samples between them depart by up to 182. Its
    // rms stays within the limit; only its peak limit is widened.
    double maxAbsAllowed = 0.0;
};

// Printed by name, so that the test's listed name stays short.
void PrintTo(const VectorCase& c, std::ostream* out) { *out << c.name; }

class Layer3Conformance : public ::testing::TestWithParam<VectorCase> {};

TEST_P(Layer3Conformance, FloatOutputMatchesTheReference) {
    const VectorCase& c = GetParam();
    const std::string base = std::string(SLIDESHOW_VECTORS_DIR) + "/" + c.name;
    const Decoded decoded = decodeClip(readFile(base + ".bit"));
    ASSERT_TRUE(decoded.opened);
    EXPECT_EQ(decoded.sampleRate, c.sampleRate);
    EXPECT_EQ(decoded.channels, c.channels);
    const std::vector<std::int16_t> ref = readPcm16(base + ".pcm");
    const Difference d = compareWithReference(decoded, ref);
    EXPECT_GT(d.compared, ref.size() * 9 / 10);
    if (c.maxAbsAllowed > 0.0) {
        EXPECT_LE(d.rms, 0.35 + 1.2e-3 * d.signalRms);
        EXPECT_LE(d.maxAbs, c.maxAbsAllowed);
    } else {
        EXPECT_TRUE(d.withinLimits()) << "rms " << d.rms << " max " << d.maxAbs
                                      << " signal rms " << d.signalRms << " peak "
                                      << d.signalPeak;
    }
}

INSTANTIATE_TEST_SUITE_P(Vectors, Layer3Conformance,
                         ::testing::Values(VectorCase{"l3-compl", 48000, 1},
                                           VectorCase{"l3-he_32khz", 32000, 1},
                                           VectorCase{"l3-he_44khz", 44100, 1},
                                           VectorCase{"l3-he_48khz", 48000, 1},
                                           VectorCase{"l3-hecommon", 44100, 2},
                                           VectorCase{"l3-si", 44100, 1},
                                           VectorCase{"l3-si_block", 44100, 1},
                                           VectorCase{"l3-si_huff", 44100, 1, 200.0},
                                           // MPEG-2 intensity stereo, with and without
                                           // mid/side.
                                           VectorCase{"l3-test45", 22050, 2},
                                           VectorCase{"l3-test46", 22050, 2},
                                           VectorCase{"M2L3_bitrate_16_all", 16000, 1},
                                           VectorCase{"M2L3_bitrate_22_all", 22050, 1},
                                           VectorCase{"M2L3_bitrate_24_all", 24000, 1},
                                           VectorCase{"M2L3_compl24", 24000, 1},
                                           VectorCase{"M2L3_noise", 22050, 2}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(Layer3ConformanceSpecial, FreeFormatIsRefused) {
    const Decoded decoded =
        decodeClip(readFile(std::string(SLIDESHOW_VECTORS_DIR) + "/l3-he_free.bit"));
    EXPECT_FALSE(decoded.opened);
}

}  // namespace
}  // namespace slideshow

namespace slideshow {
namespace {

using namespace layer3test;

// The stream opens on its first frames (single channel); the frames of the other channel
// classes are skipped, so the frames up to the first change must match the reference.
TEST(Layer3ConformanceSpecial, ChannelModeChangeKeepsTheFirstClass) {
    const std::string base = std::string(SLIDESHOW_VECTORS_DIR) + "/l3-he_mode";
    const std::vector<std::uint8_t> clip = readFile(base + ".bit");
    const std::vector<FrameInfo> frames = walkLayer3Frames(clip);
    ASSERT_GT(frames.size(), 10u);
    ASSERT_EQ(frames[0].mode, 3);
    std::size_t firstClass = 0;
    while (firstClass < frames.size() && frames[firstClass].mode == 3) ++firstClass;
    const Decoded decoded = decodeClip(clip);
    ASSERT_TRUE(decoded.opened);
    EXPECT_EQ(decoded.channels, 1);
    std::size_t singleFrames = 0;
    for (const FrameInfo& f : frames) singleFrames += f.mode == 3;
    EXPECT_EQ(decoded.samples.size(), (singleFrames + 1) * 1152);

    // The reference decodes every frame in its own channel count: mono first.
    std::vector<std::int16_t> ref = readPcm16(base + ".pcm");
    ref.resize(firstClass * 1152);
    const Difference d = compareWithReference(decoded, ref);
    EXPECT_EQ(d.compared, firstClass * 1152);
    EXPECT_TRUE(d.withinLimits()) << "rms " << d.rms << " max " << d.maxAbs << " signal rms "
                                  << d.signalRms << " peak " << d.signalPeak;
}

// The clip begins with junk, which the probe steps over: it decodes from its first header on,
// exactly as the clip without the junk, and the reference starts two frames later.
TEST(Layer3ConformanceSpecial, FullScaleSineAfterLeadingJunk) {
    const std::string base = std::string(SLIDESHOW_VECTORS_DIR) + "/l3-sin1k0db";
    std::vector<std::uint8_t> clip = readFile(base + ".bit");
    const Decoded withJunk = decodeClip(clip);
    ASSERT_TRUE(withJunk.opened);
    clip.erase(clip.begin(), clip.begin() + 215);
    const Decoded decoded = decodeClip(clip);
    ASSERT_TRUE(decoded.opened);
    EXPECT_TRUE(withJunk.samples == decoded.samples);
    // The first frames point into main data before the clip; the first reference block
    // still carries the overlap of such a frame, so comparison starts one block later.
    std::vector<std::int16_t> ref = readPcm16(base + ".pcm");
    ref.erase(ref.begin(), ref.begin() + 2304);
    const Difference d = compareWithReference(decoded, ref, 4608 + 2304);
    EXPECT_GT(d.compared, 100000u);
    EXPECT_TRUE(d.withinLimits()) << "rms " << d.rms << " max " << d.maxAbs << " signal rms "
                                  << d.signalRms << " peak " << d.signalPeak;
}

}  // namespace
}  // namespace slideshow
