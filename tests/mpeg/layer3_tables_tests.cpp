// Pinned entries of the computed Layer III tables and the shape of the band tables.

#include <gtest/gtest.h>

#include <cmath>

#include "mpeg/layer3_tables.h"

namespace slideshow {
namespace {

// Each expected value follows from a closed form, so a changed index or exponent shows up here.
// Entry 8 of the power table is 8^(4/3) = 16, the global gain is 2^((i - 210) / 4), so 214 gives
// 2, and the half-step gain is 2^(-i / 2).
TEST(Layer3Tables, ComputedEntries) {
    initLayer3Tables();
    EXPECT_EQ(pow43Table[0], 0.0f);
    EXPECT_FLOAT_EQ(pow43Table[8], 16.0f);
    EXPECT_FLOAT_EQ(pow43Table[27], 81.0f);
    EXPECT_FLOAT_EQ(pow43Table[8206], static_cast<float>(std::pow(8206.0, 4.0 / 3.0)));
    EXPECT_FLOAT_EQ(globalGainTable[210], 1.0f);
    EXPECT_FLOAT_EQ(globalGainTable[214], 2.0f);
    EXPECT_FLOAT_EQ(halfStepGainTable[2], 0.5f);
    EXPECT_FLOAT_EQ(halfStepGainTable[64], std::exp2(-32.0f));
    EXPECT_FLOAT_EQ(intensityRatioTable[2][3][0], 0.5f);
    EXPECT_FLOAT_EQ(intensityRatioTable[2][0][1], 1.0f);
    // Odd positions scale entry 0 by (position + 1) / 2 steps and even ones entry 1 by position /
    // 2: one step of 2^(-1/4) here, two steps of 2^(-1/2) = 0.5 below.
    EXPECT_FLOAT_EQ(intensityRatioTable[0][1][0], std::exp2(-0.25f));
    EXPECT_FLOAT_EQ(intensityRatioTable[1][4][1], 0.5f);
    EXPECT_FLOAT_EQ(msScale, std::sqrt(0.5f));
    EXPECT_NEAR(antialiasTable[0][0], 0.857493, 1e-6);
    EXPECT_NEAR(antialiasTable[0][1], -0.514496, 1e-6);
    EXPECT_NEAR(antialiasTable[7][0], 0.999993, 1e-6);
}

TEST(Layer3Tables, BandTablesCoverTheGranule) {
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(longBandTable[row][0], 0);
        EXPECT_EQ(longBandTable[row][22], 576);
        EXPECT_EQ(shortBandTable[row][13], 576);
        // Strictly rising starts mean that no band is empty.
        for (int b = 0; b < 22; ++b) EXPECT_LT(longBandTable[row][b], longBandTable[row][b + 1]);
        for (int b = 0; b < 13; ++b) {
            EXPECT_LT(shortBandTable[row][b], shortBandTable[row][b + 1]);
            // A short band holds three windows of equal width, so its start in lines must divide
            // by 3.
            EXPECT_EQ(shortBandTable[row][b] % 3, 0);
        }
    }
    for (int b = 0; b < 23; ++b) EXPECT_EQ(longBandTable[6][b], longBandTable[5][b]);
    for (int b = 0; b < 14; ++b) EXPECT_EQ(shortBandTable[7][b], shortBandTable[5][b]);
    // The long part of a mixed block: the first two subbands, four at 8 kHz.
    EXPECT_EQ(longBandTable[0][8], shortBandTable[0][3]);
    EXPECT_EQ(longBandTable[3][6], shortBandTable[3][3]);
    EXPECT_EQ(longBandTable[8][6], shortBandTable[8][3]);
}

}  // namespace
}  // namespace slideshow
