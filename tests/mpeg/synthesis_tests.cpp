// The synthesis filterbank: tables, the fast form against the plain reference, and the
// channel configurations, gains and output formats.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "mpeg/simd_path.h"
#include "mpeg/synthesis.h"
#include "mpeg/synthesis_tables.h"
#include "mpeg_test_support.h"
#include "synthesis_reference.h"

namespace slideshow::test {
namespace {

using Block = std::vector<float>;  // [channel][36][32], flattened

// The generator comes by reference, so successive blocks differ while a fixed seed repeats the
// whole sequence.
Block randomBlock(std::mt19937& rng, float scale) {
    std::uniform_real_distribution<float> u(-scale, scale);
    Block b(2 * 36 * 32);
    for (float& v : b) {
        v = u(rng);
    }
    return b;
}

// Runs blocks through a configured decoder's filterbank and returns the output bytes.
std::vector<std::uint8_t> synthesise(TestDecoder& d, const std::vector<Block>& blocks,
                                     bool discardFirst = false) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> pcm(static_cast<std::size_t>(d.blockBytes));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // The size is that of the decoder's array, so every block must hold both channels, 2304
        // floats, even when the decoder is configured for one.
        std::memcpy(d.subbandSamples, blocks[i].data(), sizeof d.subbandSamples);
        const bool discard = discardFirst && i == 0;
        // A null destination runs the block through the filterbank without writing samples, and
        // nothing is appended for it.
        d.synthesiseBlock(discard ? nullptr : pcm.data());
        if (!discard) {
            out.insert(out.end(), pcm.begin(), pcm.end());
        }
    }
    return out;
}

TEST(SynthesisTables, PinKnownValues) {
    TestDecoder d;
    d.configure(1, 1, 0, 4);
    EXPECT_NEAR(synthesisWindowValue(256), 37519.0, 0.01);
    EXPECT_NEAR(synthesisWindowValue(0), 0.0, 0.001);
    EXPECT_NEAR(synthesisWindowValue(100), synthesisWindowValue(412), 1e-6);  // symmetric
    EXPECT_EQ(synthWindow[8], -static_cast<float>(synthesisWindowValue(256)));  // i 8: m 256
    EXPECT_EQ(synthWindow[2], static_cast<float>(synthesisWindowValue(64)));    // bit 1 set
    // The reduced windows keep every second or fourth row of 32 values: row 3 of the half-rate
    // window is row 6 of the full one, and row 7 of the quarter-rate window is row 28.
    EXPECT_EQ(synthWindowHalf[32 * 3 + 5], synthWindow[64 * 3 + 5]);
    EXPECT_EQ(synthWindowQuarter[32 * 7 + 31], synthWindow[128 * 7 + 31]);
    // Both entries have the form 1 / (2 cos x), with x = pi/4 for entry 1 and pi/64 for entry 16.
    EXPECT_FLOAT_EQ(dctCosTable[1], 0.70710678f);
    EXPECT_FLOAT_EQ(dctCosTable[16], static_cast<float>(1 / (2 * std::cos(3.14159265358979 / 64))));
}

// The filterbank stage alone, on one path: float output of the filtered channels.
std::vector<float> synthesiseStage(const std::vector<Block>& blocks, int channels, int shift,
                                   SimdPath path) {
    // No decoder is configured on this route, so the tables are set up here.
    initSynthesisTables();
    // One state serves all blocks of a call, so the filter history runs on from block to block,
    // while separate calls start afresh and can be compared.
    SynthesisState state;
    SynthesisFormat format;
    format.downsampleShift = shift;
    format.channels = channels;
    format.output = {channels, 4, false, nullptr};
    // A block holds 36 slots of 32 samples, 1152 per channel, at 4 bytes each. Two channels at
    // half rate need 4608 bytes.
    std::vector<std::uint8_t> pcm((4 * channels * 1152) >> shift);
    std::vector<std::uint8_t> out;
    for (const Block& b : blocks) {
        float samples[2][36][32];
        std::memcpy(samples, b.data(), sizeof samples);
        synthesiseBlock(state, format, samples, pcm.data(), path);
        out.insert(out.end(), pcm.begin(), pcm.end());
    }
    return asFloats(out);
}

std::vector<SimdPath> availablePaths() {
    std::vector<SimdPath> paths;
    for (SimdPath p : {SimdPath::Scalar, SimdPath::Sse, SimdPath::Avx2}) {
        if (simdPathAvailable(p)) paths.push_back(p);
    }
    return paths;
}

class SynthesisPaths : public testing::TestWithParam<SimdPath> {
protected:
    // A path the processor lacks is reported as skipped, not as failed or passed.
    void SetUp() override {
        if (!simdPathAvailable(GetParam())) GTEST_SKIP() << "not on this processor";
    }
};

// Runs three blocks through the chosen path and through the plain filter, for 32, 16 and 8
// subbands and for one and two channels. The largest difference is judged against the largest
// reference sample.
TEST_P(SynthesisPaths, FastFormMatchesTheStandardProcedureAtEveryRate) {
    std::mt19937 rng(7);
    const std::vector<Block> blocks = {randomBlock(rng, 0.5f), randomBlock(rng, 0.5f),
                                       randomBlock(rng, 0.5f)};
    for (int shift = 0; shift <= 2; ++shift) {
        for (int channels = 1; channels <= 2; ++channels) {
            const int n = 32 >> shift;
            const auto fast = synthesiseStage(blocks, channels, shift, GetParam());
            double worst = 0;
            double peak = 0;
            for (int c = 0; c < channels; ++c) {
                // The reference carries history, so each channel gets a new one, which then lives
                // across all three blocks as the fast state does.
                ReferenceSynthesis reference(n);
                // The fast output is interleaved: channel c starts at index c and moves on by the
                // channel count.
                std::size_t index = static_cast<std::size_t>(c);
                for (const Block& b : blocks) {
                    for (int t = 0; t < 36; ++t) {
                        double samples[32];
                        // Slot t of channel c starts at (36c + t) * 32, so channel 1, slot 2 is at
                        // 1216. The reference reads only the first n values there, which leaves
                        // out the upper subbands at reduced rates.
                        reference.run(&b[static_cast<std::size_t>(36 * c + t) * 32], samples);
                        for (int j = 0; j < n; ++j) {
                            worst = std::max(worst, std::abs(samples[j] - fast[index]));
                            peak = std::max(peak, std::abs(samples[j]));
                            index += static_cast<std::size_t>(channels);
                        }
                    }
                }
            }
            // Float storage of the transform outputs: a few units in the last place of the peak.
            EXPECT_LT(worst, 1e-6 * peak) << "subbands " << n << ", channels " << channels;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPath, SynthesisPaths,
                         testing::Values(SimdPath::Scalar, SimdPath::Sse, SimdPath::Avx2),
                         [](const testing::TestParamInfo<SimdPath>& info) {
                             return std::string(simdPathName(info.param));
                         });

// The scalar form adds in the order of the SSE form, so the two give the same floats; the
// AVX2 form fuses multiply-adds in its window sums and may differ in the last place.
TEST(SynthesisPaths, ScalarAndSseGiveTheSameFloats) {
    std::mt19937 rng(11);
    const std::vector<Block> blocks = {randomBlock(rng, 1.0f), randomBlock(rng, 1.0f)};
    const auto paths = availablePaths();
    for (int shift = 0; shift <= 2; ++shift) {
        const auto scalar = synthesiseStage(blocks, 2, shift, SimdPath::Scalar);
        for (SimdPath p : paths) {
            if (p == SimdPath::Avx2) continue;
            // The comparison is exact. Scalar is among the paths as well, so it must also repeat
            // its own result.
            EXPECT_EQ(synthesiseStage(blocks, 2, shift, p), scalar) << simdPathName(p);
        }
    }
}

// Expects that no path is forced when it starts. The forced choice outlasts the call that makes
// it, so it is reset here before other tests in the process depend on it.
TEST(SimdPaths, ForcingAndParsing) {
    EXPECT_TRUE(simdPathAvailable(SimdPath::Scalar));
    EXPECT_EQ(simdPath(), bestSimdPath());
    ASSERT_TRUE(forceSimdPath(SimdPath::Scalar));
    EXPECT_EQ(simdPath(), SimdPath::Scalar);
    resetSimdPath();
    EXPECT_EQ(simdPath(), bestSimdPath());
    SimdPath parsed = SimdPath::Scalar;
    EXPECT_TRUE(parseSimdPath("avx2", parsed));
    EXPECT_EQ(parsed, SimdPath::Avx2);
    EXPECT_FALSE(parseSimdPath("neon", parsed));
    // A name that is refused leaves the output argument as it was, here still Avx2 from the call
    // before.
    EXPECT_EQ(parsed, SimdPath::Avx2);
#if defined(__x86_64__)
    // SSE belongs to the base instruction set of x86-64, so it cannot be missing there.
    EXPECT_TRUE(simdPathAvailable(SimdPath::Sse));
#endif
}


// A single value in slot 0 of subband 0 must sound for at most 16 slots, 16 * 32 = 512 samples,
// and be followed by exact zeros.
TEST(Synthesis, ImpulseResponseSpansSixteenSlots) {
    TestDecoder d;
    d.configure(1, 1, 0, 4);
    Block zero(2 * 36 * 32, 0.0f);
    // Silence in gives silence out and leaves the history at zero, so the same decoder can take
    // the impulse next.
    EXPECT_EQ(asFloats(synthesise(d, {zero})), std::vector<float>(1152, 0.0f));
    Block impulse = zero;
    impulse[0] = 1.0f;
    const auto out = asFloats(synthesise(d, {impulse}));
    int loudestSlot = -1;
    float loudest = 0;
    for (int i = 0; i < 1152; ++i) {
        if (i >= 512) {
            ASSERT_EQ(out[i], 0.0f) << i;
        }
        if (std::abs(out[i]) > loudest) {
            loudest = std::abs(out[i]);
            loudestSlot = i / 32;
        }
    }
    // Slot 7 covers samples 224 to 255, just before the middle of the response.
    EXPECT_EQ(loudestSlot, 7);
}

TEST(Synthesis, SixteenBitOutputClampsAndFloatDoesNot) {
    Block loud(2 * 36 * 32, 0.0f);
    for (int t = 0; t < 36; ++t) {
        // A steady value in the lowest subband, large enough to drive the output past the 16-bit
        // range.
        loud[static_cast<std::size_t>(t) * 32] = 3.0f;
    }
    TestDecoder f;
    f.configure(1, 1, 0, 4);
    const auto floats = asFloats(synthesise(f, {loud}));
    TestDecoder s;
    s.configure(1, 1, 0, 2);
    const auto shorts = asShorts(synthesise(s, {loud}));
    bool overshoot = false;
    for (std::size_t i = 0; i < floats.size(); ++i) {
        overshoot = overshoot || std::abs(floats[i]) > 32768.0f;
        const float clamped = std::clamp(floats[i], -32768.0f, 32767.0f);
        // The conversion clamps first and then cuts towards zero: 1234.9 becomes 1234 and 40000
        // becomes 32767.
        ASSERT_EQ(shorts[i], static_cast<int>(std::trunc(clamped))) << i;
    }
    // Without a sample beyond the range, the comparison above would not have tried the clamp.
    EXPECT_TRUE(overshoot);
}

// Each routing is checked against a plain decoder that is fed subband samples already mixed or
// swapped by hand. The outputs must agree exactly, so the hand-made mix has to round as the
// decoder's own does.
TEST(Synthesis, ChannelConfigurationsMixAndRoute) {
    std::mt19937 rng(3);
    const Block stereoBlock = randomBlock(rng, 0.3f);
    Block mixed(stereoBlock.size());
    Block swapped(stereoBlock.size());
    const std::size_t half = stereoBlock.size() / 2;
    // The first half of a block is channel 0 and the second half is channel 1.
    for (std::size_t i = 0; i < half; ++i) {
        mixed[i] = (stereoBlock[i + half] + stereoBlock[i]) * 0.5f;
        swapped[i] = stereoBlock[i + half];
        swapped[i + half] = stereoBlock[i];
    }

    TestDecoder mono;
    mono.configure(2, 1, 0, 4);
    EXPECT_EQ(mono.mixToMono, 1);
    TestDecoder monoSource;
    monoSource.configure(1, 1, 0, 4);
    EXPECT_EQ(synthesise(mono, {stereoBlock}), synthesise(monoSource, {mixed}));

    TestDecoder matrix;
    matrix.configure(2, 2, 0, 4);
    // The leading two by two part, 0 1 over 1 0, exchanges left and right.
    const float swap[9] = {0, 1, 1, 1, 0, 1, 0.5f, 0.5f, 1};
    matrix.control(CtlSetChannelMatrix, const_cast<float*>(swap), 0);
    TestDecoder plain;
    plain.configure(2, 2, 0, 4);
    EXPECT_EQ(synthesise(matrix, {stereoBlock}), synthesise(plain, {swapped}));

    TestDecoder both;
    // A channel count of -2 asks for two outputs fed from one synthesised channel, so the
    // filterbank runs once and each sample is written twice.
    both.configure(2, -2, 0, 4);
    EXPECT_EQ(both.outChannels, 2);
    EXPECT_EQ(both.synthChannels, 1);
    const auto pairs = asFloats(synthesise(both, {stereoBlock}));
    TestDecoder reference;
    reference.configure(1, 1, 0, 4);
    const auto mono1 = asFloats(synthesise(reference, {mixed}));
    for (std::size_t i = 0; i < mono1.size(); ++i) {
        ASSERT_EQ(pairs[2 * i], mono1[i]);
        ASSERT_EQ(pairs[2 * i + 1], mono1[i]);
    }
}

TEST(Synthesis, VolumeHalvesTheOutput) {
    std::mt19937 rng(5);
    const Block b = randomBlock(rng, 0.3f);
    TestDecoder full;
    full.configure(2, 2, 0, 4);
    TestDecoder halved;
    halved.configure(2, 2, 0, 4);
    float volume = 0.5f;
    halved.control(CtlSetVolume, &volume, 0);
    const auto a = asFloats(synthesise(full, {b}));
    const auto h = asFloats(synthesise(halved, {b}));
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The tolerance has a fixed part for samples near zero and a part that grows with the
        // level: a sample of 10000 may be off by 0.101.
        ASSERT_NEAR(h[i], a[i] * 0.5f, 1e-3f + 1e-5f * std::abs(a[i])) << i;
    }
}

TEST(Synthesis, HalfRateUsesTheLowerSixteenSubbands) {
    std::mt19937 rng(9);
    Block b = randomBlock(rng, 0.3f);
    TestDecoder d;
    d.configure(1, 1, 1, 4);
    EXPECT_EQ(d.blockBytes, 4 * 576);
    const auto first = synthesise(d, {b});
    for (int t = 0; t < 36; ++t) {
        for (int sb = 16; sb < 32; ++sb) {
            // Subbands 16 to 31 get a value well above the random ones, so any use of them at half
            // rate would change the output bytes.
            b[static_cast<std::size_t>(t) * 32 + sb] = 1.0f;
        }
    }
    // A second decoder is needed because the first one still holds the history of its block.
    TestDecoder e;
    e.configure(1, 1, 1, 4);
    EXPECT_EQ(synthesise(e, {b}), first);
}

TEST(Synthesis, DiscardedBlockAdvancesTheFilterbankLikeAnOutputOne) {
    std::mt19937 rng(11);
    const std::vector<Block> blocks = {randomBlock(rng, 0.3f), randomBlock(rng, 0.3f)};
    TestDecoder written;
    written.configure(2, 2, 0, 2);
    const auto all = synthesise(written, blocks);
    TestDecoder discarded;
    discarded.configure(2, 2, 0, 2);
    const auto second = synthesise(discarded, blocks, true);
    // Dropping the first block's bytes from the full output leaves the second block, which is
    // right only if the discarded block left the same history behind.
    EXPECT_EQ(second, std::vector<std::uint8_t>(all.begin() + written.blockBytes, all.end()));
}

}  // namespace
}  // namespace slideshow::test
