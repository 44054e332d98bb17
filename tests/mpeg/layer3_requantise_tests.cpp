// Requantisation gains and joint-stereo processing.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "mpeg/layer3_requantise.h"
#include "mpeg/layer3_tables.h"

namespace slideshow {
namespace {

class Requantise : public ::testing::Test {
protected:
    void SetUp() override { initLayer3Tables(); }
};

TEST_F(Requantise, LongBandGains) {
    const struct {
        const char* name;
        int scalefacScale, preflag, scaleFactor, band;
        double expected;  // factor relative to the global gain
    } cases[] = {
        {"unit", 0, 0, 0, 0, 1.0},
        {"scalefac_scale 1", 1, 0, 3, 4, std::exp2(-3.0)},
        {"scalefac_scale 0", 0, 0, 3, 4, std::exp2(-1.5)},
        {"pretab band 17", 0, 1, 0, 17, std::exp2(-1.5)},
        {"band 21 has no scale factor", 0, 0, 0, 21, 1.0},
    };
    for (const auto& c : cases) {
        Layer3GranuleInfo info;
        info.globalGain = 214;  // 2^1
        info.scalefacScale = c.scalefacScale;
        info.preflag = c.preflag;
        int sf[39] = {};
        if (c.band < 21) sf[c.band] = c.scaleFactor;
        float lines[576];
        for (float& v : lines) v = 1.0f;
        requantiseLayer3Lines(info, lines, sf, 0, 0);
        EXPECT_NEAR(lines[longBandTable[0][c.band]], 2.0 * c.expected, 1e-6) << c.name;
    }
}

TEST_F(Requantise, ShortWindowsGetTheirSubblockGain) {
    Layer3GranuleInfo info;
    info.globalGain = 210;
    info.blockType = 2;
    info.subblockGainIndex[1] = 4;  // subblock_gain 1
    int sf[39] = {};
    float lines[576];
    for (float& v : lines) v = 1.0f;
    requantiseLayer3Lines(info, lines, sf, 0, 0);
    EXPECT_FLOAT_EQ(lines[0], 1.0f);
    EXPECT_FLOAT_EQ(lines[1], 0.25f);
    EXPECT_FLOAT_EQ(lines[2], 1.0f);
    EXPECT_FLOAT_EQ(lines[575], 1.0f);
}

class JointStereo : public ::testing::Test {
protected:
    void SetUp() override {
        initLayer3Tables();
        for (int i = 0; i < 576; ++i) {
            lines[0][i] = 1.0f;
            lines[1][i] = 0.0f;
        }
    }
    void run(int modeExtension, int versionShift = 0, int downsampleShift = 0) {
        processLayer3JointStereo(*state, right, lines, sf, {modeExtension, versionShift, 0,
                                                            downsampleShift});
    }
    std::unique_ptr<Layer3State> state = std::make_unique<Layer3State>();
    Layer3GranuleInfo right;
    int sf[39] = {};
    float lines[2][576];
};

TEST_F(JointStereo, MidSide) {
    lines[1][0] = 1.0f;
    run(2, 0, 1);
    EXPECT_FLOAT_EQ(lines[0][0], std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(lines[1][0], 0.0f);
    EXPECT_FLOAT_EQ(lines[0][287], std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(lines[0][288], 1.0f);  // beyond the lines the synthesis uses
}

TEST_F(JointStereo, Mpeg1IntensityPositions) {
    const struct {
        int position;
        float left, right;
    } cases[] = {{0, 0.0f, 1.0f}, {3, 0.5f, 0.5f}, {6, 1.0f, 0.0f}};
    for (const auto& c : cases) {
        SetUp();
        for (int& v : sf) v = c.position;
        run(1);
        EXPECT_NEAR(lines[0][100], c.left, 1e-6) << c.position;
        EXPECT_NEAR(lines[1][100], c.right, 1e-6) << c.position;
        // Band 21 takes band 20's position.
        EXPECT_NEAR(lines[0][500], c.left, 1e-6);
    }
}

TEST_F(JointStereo, Mpeg2IntensityScales) {
    const struct {
        int intensityScale, position;
        double left, right;
    } cases[] = {{0, 3, std::exp2(-0.5), 1.0}, {0, 4, 1.0, std::exp2(-0.5)},
                 {1, 3, 0.5, 1.0},             {1, 4, 1.0, 0.5}};
    for (const auto& c : cases) {
        SetUp();
        right.intensityTable = c.intensityScale;
        for (int& v : sf) v = c.position;
        run(1, 1);
        EXPECT_NEAR(lines[0][10], c.left, 1e-6);
        EXPECT_NEAR(lines[1][10], c.right, 1e-6);
    }
}

// MPEG-2/2.5 sets apart the largest value of each scale factor's bit length, not 7: with
// scalefac_compress 144 (slen 4 for bands 0..6) position 7 is coded and 15 is not; with 255
// (slen 3 for bands 0..7, 2 for bands 8..15, 0 above) 3 is coded in band 0 and not in band 8,
// and position 0 is not coded in the bands without scale-factor bits.
TEST_F(JointStereo, Mpeg2IllegalPositionIsTheLargestValueOfItsBitLength) {
    const struct {
        int scalefacCompress, band, position;
        bool coded;
    } cases[] = {{144, 0, 7, true},  {144, 1, 15, false}, {144, 2, 14, true},
                 {255, 0, 3, true},  {255, 0, 7, false},  {255, 8, 3, false},
                 {255, 9, 2, true},  {255, 16, 0, false}};
    for (const auto& c : cases) {
        SetUp();
        right.intensityTable = 1;
        right.scalefacCompress = c.scalefacCompress;
        for (int& v : sf) v = 0;
        sf[c.band] = c.position;
        run(1, 1);
        const int line = longBandTable[0][c.band];
        const int p = c.position;
        const double left = !c.coded ? 1.0 : (p & 1) ? std::exp2(-0.5 * ((p + 1) / 2)) : 1.0;
        const double rightValue = !c.coded ? 0.0 : (p & 1) ? 1.0 : std::exp2(-0.5 * (p / 2));
        EXPECT_NEAR(lines[0][line], left, 1e-6) << c.scalefacCompress << " band " << c.band;
        EXPECT_NEAR(lines[1][line], rightValue, 1e-6) << c.scalefacCompress << " band " << c.band;
    }
}

// The top band has no scale factor of its own. When the right channel's last non-zero line
// lies in the band below it, MPEG-1 leaves it uncoded (mid/side here) and MPEG-2 codes it
// with position 0: both channels get the full mid value.
TEST_F(JointStereo, TopBandAsTheFirstIntensityBand) {
    const struct {
        int versionShift, blockType;
        double left, right;
    } cases[] = {{0, 0, std::sqrt(0.5), std::sqrt(0.5)}, {1, 0, 1.0, 1.0},
                 {0, 2, std::sqrt(0.5), std::sqrt(0.5)}, {1, 2, 1.0, 1.0}};
    for (const auto& c : cases) {
        SetUp();
        right.blockType = c.blockType;
        right.intensityTable = c.versionShift == 0 ? 2 : 0;
        right.scalefacCompress = 144;  // MPEG-2: 4-bit positions, so 3 is coded
        for (int& v : sf) v = 3;
        // Long: a line in band 20. Short: a line of every window in band 11.
        const int last = c.blockType == 2 ? shortBandTable[0][11] : longBandTable[0][20];
        const int top = c.blockType == 2 ? shortBandTable[0][12] : longBandTable[0][21];
        for (int w = 0; w < (c.blockType == 2 ? 3 : 1); ++w) lines[1][last + w] = 0.5f;
        run(3, c.versionShift);
        for (int w = 0; w < (c.blockType == 2 ? 3 : 1); ++w) {
            EXPECT_NEAR(lines[0][top + w], c.left, 1e-6) << c.versionShift << " " << c.blockType;
            EXPECT_NEAR(lines[1][top + w], c.right, 1e-6) << c.versionShift << " " << c.blockType;
        }
    }
}

TEST_F(JointStereo, IntensityStartsAboveTheLastNonZeroRightLine) {
    // The last non-zero right line in band 20: bands up to 20 are mid/side, band 21 is not
    // intensity-coded either (position 7 after band 20).
    for (int& v : sf) v = 0;
    lines[1][longBandTable[0][20]] = 1.0f;
    run(3);
    EXPECT_FLOAT_EQ(lines[0][0], std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(lines[1][0], std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(lines[0][570], std::sqrt(0.5f));  // band 21: mid/side, not intensity

    // Below that line nothing is intensity-coded with mode extension 1.
    SetUp();
    lines[1][longBandTable[0][10]] = 2.0f;
    run(1);
    EXPECT_FLOAT_EQ(lines[1][longBandTable[0][10]], 2.0f);
    EXPECT_FLOAT_EQ(lines[0][0], 1.0f);
    // Band 11 and up: position 0 puts everything in the right channel.
    EXPECT_FLOAT_EQ(lines[0][longBandTable[0][11]], 0.0f);
    EXPECT_FLOAT_EQ(lines[1][longBandTable[0][11]], 1.0f);
}

TEST_F(JointStereo, ShortBlockPositionsPerWindow) {
    right.blockType = 2;
    // Window 1 has a non-zero line in band 5; windows 0 and 2 are empty.
    const int line = shortBandTable[0][5] + 1;
    lines[1][line] = 1.0f;
    for (int b = 0; b < 13; ++b)
        for (int w = 0; w < 3; ++w) sf[3 * b + w] = 3;
    run(1);
    EXPECT_EQ(state->intensityPositions[0], 3);                       // window 0, band 0
    EXPECT_EQ(state->intensityPositions[1], layer3NoIntensity);       // window 1, band 0
    EXPECT_EQ(state->intensityPositions[shortBandTable[0][6] + 1], 3);  // window 1, band 6
    EXPECT_EQ(lines[1][line], 1.0f);
}

}  // namespace
}  // namespace slideshow
