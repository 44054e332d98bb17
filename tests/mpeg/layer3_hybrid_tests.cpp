// The hybrid filterbank against the direct windowed IMDCT of the standard.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "mpeg/layer3_hybrid.h"
#include "mpeg/layer3_imdct.h"
#include "mpeg/layer3_tables.h"

namespace slideshow {
namespace {

// Tests the filterbank from the inside out. The windowed transform of one subband is held against
// a double-precision sum, a plain loop over that transform then serves as the reference for the
// stage over many subbands, and the scalar path in turn is the reference for the SIMD paths of the
// whole stage. The later tests feed in zeros, ones or a single line to isolate alias reduction,
// frequency inversion, reduced rates or the equaliser. Lines are stored subband after subband, 18
// each, but overlap as 18 rows of 32 subbands. The calls change lines and overlap in place, so
// runs to be compared need their own copies.
constexpr double pi = 3.14159265358979323846;

// Window value at position i of 0 to 35 for the block types other than short. Type 1 rises like
// the normal window, stays at 1 for 18 to 23, falls along a short sine over 24 to 29 and is 0 from
// 30 on. Type 3 is its mirror image in time, starting with six zeros. Any other type gets the
// plain sine.
double longWindow(int blockType, int i) {
    const double normal = std::sin(pi / 36 * (i + 0.5));
    switch (blockType) {
    case 1:
        if (i < 18) return normal;
        if (i < 24) return 1.0;
        if (i < 30) return std::sin(pi / 12 * (i - 18 + 0.5));
        return 0.0;
    case 3:
        if (i < 6) return 0.0;
        if (i < 12) return std::sin(pi / 12 * (i - 6 + 0.5));
        if (i < 18) return 1.0;
        return normal;
    default:
        return normal;
    }
}

// z(0..35) of ISO/IEC 11172-3 for one subband; short lines are frequency-major, window-minor.
void directImdct(const float* lines, int blockType, double* z) {
    // The short windows below add into z, so it has to start at zero.
    for (int i = 0; i < 36; ++i) z[i] = 0.0;
    if (blockType != 2) {
        for (int i = 0; i < 36; ++i) {
            double sum = 0.0;
            for (int k = 0; k < 18; ++k)
                sum += lines[k] * std::cos(pi / 72 * (2 * i + 1 + 18) * (2 * k + 1));
            z[i] = sum * longWindow(blockType, i);
        }
        return;
    }
    for (int w = 0; w < 3; ++w)
        for (int i = 0; i < 12; ++i) {
            double sum = 0.0;
            for (int k = 0; k < 6; ++k)
                sum += lines[3 * k + w] * std::cos(pi / 24 * (2 * i + 1 + 6) * (2 * k + 1));
            // The three windows start at 6, 12 and 18 and are 12 long, so each overlaps the next
            // by six outputs. Positions 0 to 5 and 30 to 35 receive nothing and stay zero.
            z[6 + 6 * w + i] += sum * std::sin(pi / 12 * (i + 0.5));
        }
}

class HybridTest : public ::testing::Test {
protected:
    void SetUp() override { initLayer3Tables(); }
};

TEST_F(HybridTest, WindowedImdctWithOverlapMatchesTheDirectFormForEveryBlockType) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
    for (int blockType = 0; blockType < 4; ++blockType) {
        SCOPED_TRACE(blockType);
        float lines[18], overlap[18], previous[18], result[18];
        double z[36];
        for (int i = 0; i < 18; ++i) {
            lines[i] = value(random);
            // The transform replaces the overlap it is given, so a copy is kept for the expected
            // sum.
            previous[i] = overlap[i] = value(random);
        }
        directImdct(lines, blockType, z);
        imdctWindowOverlap(result, lines, overlap, blockType);
        for (int i = 0; i < 18; ++i) {
            // The first 18 windowed values are added to the old overlap and go out now; the last
            // 18 become the new overlap. The tolerance allows for float rounding on sums of 18
            // terms of up to 1000 each.
            EXPECT_NEAR(result[i], z[i] + previous[i], 0.05) << "output " << i;
            EXPECT_NEAR(overlap[i], z[18 + i], 0.05) << "overlap " << i;
        }
    }
}

// The straightforward form of the IMDCT stage: one subband at a time, a silent one passed
// through, odd samples of odd subbands negated.
void referenceImdctSubbands(const float* lines, float* overlap, float (*out)[32], int subbands,
                            int longSubbands, int blockType) {
    for (int sb = 0; sb < subbands; ++sb) {
        float x[18], ov[18], r[18];
        bool silent = true;
        for (int i = 0; i < 18; ++i) {
            x[i] = lines[18 * sb + i];
            ov[i] = overlap[32 * i + sb];
            // One non-zero line among the 18 is enough to send the subband through the transform.
            silent &= x[i] == 0.0f;
        }
        if (silent) {
            for (int i = 0; i < 18; ++i) {
                // With no input the transform would add nothing, so the old overlap is the whole
                // output and nothing is left for the next granule.
                r[i] = ov[i];
                ov[i] = 0.0f;
            }
        } else {
            // The first longSubbands subbands of a mixed block use the normal long window whatever
            // the block type says.
            imdctWindowOverlap(r, x, ov, sb < longSubbands ? 0 : blockType);
        }
        for (int i = 0; i < 18; ++i) {
            overlap[32 * i + sb] = ov[i];
            // The expression is 1 only if slot and subband are both odd: slot 3 of subband 5 is
            // negated, slot 3 of subband 4 is not. The overlap above is stored without this sign
            // change.
            out[i][sb] = (i & sb & 1) ? -r[i] : r[i];
        }
    }
}

// Every path gives the reference's floats bit for bit, for every block type, the long
// subbands of a mixed block (ending inside a group of lanes or at its end), every rate, and
// silent subbands beside others.
TEST_F(HybridTest, EveryPathTransformsLikeTheReference) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
    for (SimdPath path : {SimdPath::Scalar, SimdPath::Sse, SimdPath::Avx2}) {
        if (!simdPathAvailable(path)) continue;
        for (int blockType = 0; blockType < 4; ++blockType)
            for (int longSubbands : {0, 2, 4, 8})
                for (int shift = 0; shift < 3; ++shift) {
                    SCOPED_TRACE(testing::Message()
                                 << simdPathName(path) << " block type " << blockType
                                 << " long subbands " << longSubbands << " shift " << shift);
                    // Shifts 0, 1 and 2 give 32, 16 and 8 subbands.
                    const int subbands = 32 >> shift;
                    // The outputs start at zero because at a reduced rate the subbands above the
                    // limit are not written by the reference but are still compared.
                    float lines[576], ovA[576], ovB[576], outA[18][32] = {}, outB[18][32] = {};
                    for (int i = 0; i < 576; ++i) {
                        const int sb = i / 18;
                        // Subbands 3, 6, 9, ... and 24 .. 31 silent; subband 5 has one line.
                        lines[i] = (sb % 3 == 0 && sb > 0) || sb >= 24 ? 0.0f
                                   : sb == 5             ? (i == 5 * 18 + 7 ? 1.0f : 0.0f)
                                                         : value(random);
                        // Silent subbands get a random overlap too, so passing it through gives a
                        // visible output and clearing it afterwards can be checked.
                        ovA[i] = ovB[i] = value(random);
                    }
                    referenceImdctSubbands(lines, ovA, outA, subbands, longSubbands, blockType);
                    imdctSubbands(lines, ovB, outB, subbands, longSubbands, blockType, path);
                    EXPECT_EQ(std::memcmp(ovA, ovB, sizeof ovA), 0);
                    for (int k = 0; k < 18; ++k)
                        for (int sb = 0; sb < 32; ++sb)
                            ASSERT_EQ(std::bit_cast<std::uint32_t>(outA[k][sb]),
                                      std::bit_cast<std::uint32_t>(outB[k][sb]))
                                << "slot " << k << " subband " << sb;
                }
    }
}

// The whole stage, alias reduction included, gives the scalar path's floats on every path.
TEST_F(HybridTest, EveryPathGivesTheScalarPathsGranule) {
    std::mt19937 random(13);
    std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
    const struct {
        // The cases cover long, start, short and stop blocks, mixed blocks with both lengths of
        // long part, and the full, half and quarter rates.
        int blockType, mixed, bandRow, shift;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {2, 0, 0, 0}, {2, 1, 0, 0}, {2, 1, 8, 0},
                 {3, 0, 0, 2}};
    for (SimdPath path : {SimdPath::Sse, SimdPath::Avx2}) {
        if (!simdPathAvailable(path)) continue;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << simdPathName(path) << " block type "
                                            << c.blockType << " mixed " << c.mixed);
            Layer3State state;
            Layer3GranuleInfo info;
            info.blockType = c.blockType;
            info.mixedBlockFlag = c.mixed;
            float linesA[576], linesB[576], ovA[576], ovB[576], outA[18][32] = {},
                                                                outB[18][32] = {};
            for (int i = 0; i < 576; ++i) {
                linesA[i] = linesB[i] = value(random);
                ovA[i] = ovB[i] = value(random);
            }
            layer3HybridFilterbank(state, info, outA, ovA, linesA,
                                   {c.shift, c.bandRow, SimdPath::Scalar});
            layer3HybridFilterbank(state, info, outB, ovB, linesB, {c.shift, c.bandRow, path});
            // The lines are compared as well because alias reduction works on them in place; a
            // difference here points to the butterflies and not to the transform.
            EXPECT_EQ(std::memcmp(linesA, linesB, sizeof linesA), 0);
            EXPECT_EQ(std::memcmp(ovA, ovB, sizeof ovA), 0);
            EXPECT_EQ(std::memcmp(outA, outB, sizeof outA), 0);
        }
    }
}

TEST_F(HybridTest, SingleLineOfALongBlockFollowsItsFormula) {
    // Only the line with k = 0 is set, so the IMDCT sum shrinks to one cosine, cos(pi * (2i + 19)
    // / 72), times the window.
    float lines[18] = {1.0f}, overlap[18] = {}, result[18];
    imdctWindowOverlap(result, lines, overlap, 0);
    for (int i = 0; i < 18; ++i) {
        EXPECT_NEAR(result[i], std::cos(pi * (2 * i + 19) / 72) * std::sin(pi * (i + 0.5) / 36),
                    1e-6);
        // The second half of the 36 outputs, positions 18 to 35, is found in the overlap.
        const int j = 18 + i;
        EXPECT_NEAR(overlap[i], std::cos(pi * (2 * j + 19) / 72) * std::sin(pi * (j + 0.5) / 36),
                    1e-6);
    }
}

TEST_F(HybridTest, StartAndStopBlocksOverlap) {
    float lines[18], overlap[18], result[18];
    for (int i = 0; i < 18; ++i) lines[i] = overlap[i] = float(i + 1);
    imdctWindowOverlap(result, lines, overlap, 1);
    // The start window is zero from position 30 on, and position 18 + i goes to overlap[i], so
    // entries 12 to 17 are exactly zero.
    for (int i = 12; i < 18; ++i) EXPECT_EQ(overlap[i], 0.0f);
    // The first call has replaced the overlap, so the ramp is written again.
    for (int i = 0; i < 18; ++i) lines[i] = overlap[i] = float(i + 1);
    imdctWindowOverlap(result, lines, overlap, 3);
    // The stop window is zero for its first six positions, so the old overlap comes through there
    // unchanged.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(result[i], float(i + 1));
}

TEST_F(HybridTest, ZeroInputGivesZeroOutput) {
    Layer3State state;
    Layer3GranuleInfo info;
    // The output is deliberately given no start values: reading zeros afterwards shows that all 32
    // subbands of every slot were written.
    float lines[576] = {}, out[18][32];
    float overlap[576] = {};
    layer3HybridFilterbank(state, info, out, overlap, lines, {0, 0});
    for (auto& row : out)
        for (float v : row) EXPECT_EQ(v, 0.0f);
    for (float v : overlap) EXPECT_EQ(v, 0.0f);
}

// Runs the filterbank on lines that are one at a subband boundary and reports which
// subbands besides the original ones received signal, i.e. where alias reduction ran.
struct AliasCase {
    // In a mixed short block the long part is two subbands (36 lines), or four (72 lines) for band
    // row 8. Only boundaries between two long subbands are reduced: boundary 1 in the first case,
    // 1 to 3 in the second. For other block types the mixed flag makes no difference.
    int blockType, mixed, bandRow, downsampleShift;
    bool reducedAt[8];  // boundary k (1..7) alias-reduced
};

TEST_F(HybridTest, AliasReductionRunsOnlyAcrossLongSubbandBoundaries) {
    const AliasCase cases[] = {
        {0, 0, 0, 0, {false, true, true, true, true, true, true, true}},
        {2, 0, 0, 0, {false, false, false, false, false, false, false, false}},
        {2, 1, 0, 0, {false, true, false, false, false, false, false, false}},
        {2, 1, 8, 0, {false, true, true, true, false, false, false, false}},
        {1, 1, 0, 0, {false, true, true, true, true, true, true, true}},
        {3, 0, 0, 2, {false, true, true, true, true, true, true, true}},
    };
    for (const AliasCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "blockType " << c.blockType << " mixed " << c.mixed
                                        << " row " << c.bandRow);
        for (int k = 1; k < 8; ++k) {
            // Each boundary gets its own state and cleared arrays, so that signal moved by an
            // earlier run cannot be taken for this one's.
            Layer3State state;
            Layer3GranuleInfo info;
            info.blockType = c.blockType;
            info.mixedBlockFlag = c.mixed;
            float lines[576] = {}, out[18][32], overlap[576] = {};
            lines[18 * k] = 1.0f;  // only the upper side of boundary k
            layer3HybridFilterbank(state, info, out, overlap, lines,
                                   {c.downsampleShift, c.bandRow});
            // The butterfly moves signal into subband k - 1.
            EXPECT_EQ(lines[18 * k - 1] != 0.0f, c.reducedAt[k]) << "boundary " << k;
        }
    }
}

TEST_F(HybridTest, FrequencyInversionNegatesOddSamplesOfOddSubbands) {
    Layer3State state;
    Layer3GranuleInfo info;
    info.blockType = 2;  // no alias reduction, so subbands stay separate
    float lines[576] = {}, out[18][32], overlap[576];
    // With all lines zero, the ones placed in the overlap of subbands 0 and 1 are the only signal;
    // the two differ in the output just by the inversion.
    for (int sb = 0; sb < 2; ++sb)
        for (int i = 0; i < 18; ++i) overlap[32 * i + sb] = 1.0f;
    layer3HybridFilterbank(state, info, out, overlap, lines, {0, 0});
    for (int k = 0; k < 6; ++k) {  // the first six outputs of a short block are the overlap
        EXPECT_EQ(out[k][0], 1.0f);
        EXPECT_EQ(out[k][1], (k & 1) ? -1.0f : 1.0f);
    }
}

TEST_F(HybridTest, QuarterRateTouchesOnlyTheFirstEightSubbands) {
    Layer3State state;
    Layer3GranuleInfo info;
    float lines[576], out[18][32] = {}, overlap[576] = {};
    // Every subband has input, so a stage that went past the eight subbands left by shift 2 would
    // leave non-zero values in the zeroed arrays.
    for (float& v : lines) v = 1.0f;
    layer3HybridFilterbank(state, info, out, overlap, lines, {2, 0});
    for (int i = 0; i < 18; ++i)
        for (int sb = 8; sb < 32; ++sb) EXPECT_EQ(overlap[32 * i + sb], 0.0f);
    for (auto& row : out)
        for (int sb = 8; sb < 32; ++sb) EXPECT_EQ(row[sb], 0.0f);
}

TEST_F(HybridTest, EqualiserWithUnitGainsChangesNothing) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    // Type 0 goes through the gains of single lines and type 2 through those of the triplets, so
    // both sets are tried.
    for (int blockType : {0, 2}) {
        Layer3State plain, equalised;
        for (float& g : equalised.layer3LineGains) g = 1.0f;
        for (float& g : equalised.layer3TripletGains) g = 1.0f;
        equalised.layer3EqualiserOn = 1;
        Layer3GranuleInfo info;
        info.blockType = blockType;
        float a[576], b[576], outA[18][32], outB[18][32], ovA[576] = {}, ovB[576] = {};
        for (int i = 0; i < 576; ++i) a[i] = b[i] = value(random);
        layer3HybridFilterbank(plain, info, outA, ovA, a, {0, 0});
        layer3HybridFilterbank(equalised, info, outB, ovB, b, {0, 0});
        // Multiplying by 1.0 is exact, so the outputs have to be equal and not merely close.
        for (int k = 0; k < 18; ++k)
            for (int sb = 0; sb < 32; ++sb) EXPECT_EQ(outA[k][sb], outB[k][sb]);
    }
}

// Gains of 3, 0, 0 on each triplet of lines (mean 1). A long line takes its own gain; the
// three windows of one short frequency share the mean, so a short block comes out unchanged.
TEST_F(HybridTest, EqualiserGainsFollowTheFrequencyOfEachLine) {
    const struct {
        int blockType, mixed;
        int line;      // the only non-zero line (-1: random lines everywhere)
        float factor;  // expected output relative to the unequalised one
    } cases[] = {
        {0, 0, 18 * 5 + 9, 3.0f},   // line 99 (away from the butterflies): its own gain
        {0, 0, 18 * 5 + 8, 0.0f},   // line 98
        {2, 0, -1, 1.0f},           // short: every window at the mean
        {2, 1, 9, 3.0f},            // mixed, long part: own gain
        {2, 1, 18 * 4 + 4, 1.0f},   // mixed, short part: the mean
    };
    std::mt19937 random(5);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    for (const auto& c : cases) {
        Layer3State plain, equalised;
        for (int i = 0; i < 576; ++i) equalised.layer3LineGains[i] = i % 3 == 0 ? 3.0f : 0.0f;
        // The filterbank reads the means from their own table, so they are set here to match the
        // line gains: (3 + 0 + 0) / 3 = 1.
        for (float& g : equalised.layer3TripletGains) g = 1.0f;
        equalised.layer3EqualiserOn = 1;
        Layer3GranuleInfo info;
        info.blockType = c.blockType;
        info.mixedBlockFlag = c.mixed;
        float a[576] = {}, b[576], outA[18][32], outB[18][32], ovA[576] = {}, ovB[576] = {};
        if (c.line < 0)
            for (float& v : a) v = value(random);
        else
            a[c.line] = 1.0f;
        // Copied before either run, because the filterbank changes the lines it is given.
        for (int i = 0; i < 576; ++i) b[i] = a[i];
        layer3HybridFilterbank(plain, info, outA, ovA, a, {0, 0});
        layer3HybridFilterbank(equalised, info, outB, ovB, b, {0, 0});
        for (int k = 0; k < 18; ++k)
            for (int sb = 0; sb < 32; ++sb)
                ASSERT_NEAR(outB[k][sb], c.factor * outA[k][sb], 1e-5f)
                    << "block type " << c.blockType << " mixed " << c.mixed << " line " << c.line
                    << " slot " << k << " subband " << sb;
    }
}

}  // namespace
}  // namespace slideshow
