// The synthesis filterbank: tables, the fast form against the plain reference, and the
// channel configurations, gains and output formats.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "mpeg/simd_path.h"
#include "mpeg/synthesis.h"
#include "mpeg/synthesis_output.h"
#include "mpeg/synthesis_tables.h"
#include "mpeg_test_support.h"
#include "synthesis_reference.h"

namespace slideshow::test {
namespace {

using Block = std::vector<float>;  // [channel][36][32], flattened

// Fills both channels, 2304 values, even when a test filters one. The generator is passed by
// reference, so successive calls give different blocks while a fixed seed keeps the whole sequence
// repeatable.
Block randomBlock(std::mt19937& rng, float scale) {
    std::uniform_real_distribution<float> u(-scale, scale);
    Block b(2 * 36 * 32);
    for (float& v : b) {
        v = u(rng);
    }
    return b;
}

// The filterbank stage for channels channels at downsampling shift, with sampleBytes-byte
// samples.
struct Filterbank {
    Filterbank(int channels, int shift, int sampleBytes) {
        // The tables must be filled before the first block is filtered.
        initSynthesisTables();
        format.downsampleShift = shift;
        format.channels = channels;
        format.output = {channels, sampleBytes, false, nullptr};
        // Bytes of one output block: one float channel at shift 1 gives 4608 >> 1 = 2304.
        blockBytes = (sampleBytes * channels * 1152) >> shift;
    }
    // Holds the history that one block leaves for the next, so a test that needs a fresh start
    // makes a new Filterbank.
    SynthesisState state;
    SynthesisFormat format;
    int blockBytes = 0;
    alignas(32) float subbandSamples[2][36][32] = {};
};

// Runs blocks through the filterbank and returns the output bytes.
std::vector<std::uint8_t> synthesise(Filterbank& d, const std::vector<Block>& blocks,
                                     bool discardFirst = false) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> pcm(static_cast<std::size_t>(d.blockBytes));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        std::memcpy(d.subbandSamples, blocks[i].data(), sizeof d.subbandSamples);
        const bool discard = discardFirst && i == 0;
        // A null output pointer runs the block for its effect on the state alone; nothing is then
        // appended to out.
        synthesiseBlock(d.state, d.format, d.subbandSamples, discard ? nullptr : pcm.data(),
                        simdPath());
        if (!discard) {
            out.insert(out.end(), pcm.begin(), pcm.end());
        }
    }
    return out;
}

TEST(SynthesisTables, PinKnownValues) {
    initSynthesisTables();
    EXPECT_NEAR(synthesisWindowValue(256), 37519.0, 0.01);
    EXPECT_NEAR(synthesisWindowValue(0), 0.0, 0.001);
    // 412 is 512 - 100, the mirror position in the 512-entry window.
    EXPECT_NEAR(synthesisWindowValue(100), synthesisWindowValue(412), 1e-6);  // symmetric
    EXPECT_EQ(synthWindow[8], -static_cast<float>(synthesisWindowValue(256)));  // i 8: m 256
    EXPECT_EQ(synthWindow[2], static_cast<float>(synthesisWindowValue(64)));    // bit 1 set
    // The reduced windows keep the first 32 entries of each wider row: row 3, entry 5 is index 101
    // here and 197 in the full table.
    EXPECT_EQ(synthWindowHalf[32 * 3 + 5], synthWindow[64 * 3 + 5]);
    EXPECT_EQ(synthWindowQuarter[32 * 7 + 31], synthWindow[128 * 7 + 31]);
    // The first entry checked is 1 / (2 cos(pi / 4)); index 16 starts the cosines with pi / 64.
    EXPECT_FLOAT_EQ(dctCosTable[1], 0.70710678f);
    EXPECT_FLOAT_EQ(dctCosTable[16], static_cast<float>(1 / (2 * std::cos(3.14159265358979 / 64))));
}

// The filterbank stage alone, on one path: float output of the filtered channels.
std::vector<float> synthesiseStage(const std::vector<Block>& blocks, int channels, int shift,
                                   SimdPath path) {
    initSynthesisTables();
    // One state serves all the blocks of a call, so history crosses block boundaries, and each
    // call starts afresh, so paths can be compared on equal terms.
    SynthesisState state;
    SynthesisFormat format;
    format.downsampleShift = shift;
    format.channels = channels;
    format.output = {channels, 4, false, nullptr};
    std::vector<std::uint8_t> pcm((4 * channels * 1152) >> shift);
    std::vector<std::uint8_t> out;
    for (const Block& b : blocks) {
        float samples[2][36][32];
        // Works on a copy, so the caller's blocks stay the same input for the next path or rate.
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

// Each path this processor can run; a processor without AVX2 runs fewer cases, none skipped,
// since a skip fails the test run.
class SynthesisPaths : public testing::TestWithParam<SimdPath> {};

// Compares every output sample with the plain procedure for 32, 16 and 8 subbands, mono and
// stereo. Three blocks are used so that the history carried between blocks is tested as well.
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
                // The reference filters a single channel, so each channel gets its own, with its
                // own history.
                ReferenceSynthesis reference(n);
                // Walks one channel of the interleaved output: with two channels, channel 1 visits
                // 1, 3, 5 and so on.
                std::size_t index = static_cast<std::size_t>(c);
                for (const Block& b : blocks) {
                    for (int t = 0; t < 36; ++t) {
                        double samples[32];
                        // Row 36 * c + t selects the channel and slot: channel 1, slot 0 starts at
                        // value 1152. The row holds 32 subbands, of which the reference takes the
                        // lowest n.
                        reference.run(&b[static_cast<std::size_t>(36 * c + t) * 32], samples);
                        for (int j = 0; j < n; ++j) {
                            worst = std::max(worst, std::abs(samples[j] - fast[index]));
                            // The bound scales with this peak and is strict, so output that is
                            // silent throughout fails instead of passing with zero error.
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
                         testing::ValuesIn(availablePaths()),
                         [](const testing::TestParamInfo<SimdPath>& info) {
                             // googletest makes this part of the test's name, so path names must
                             // be unique and hold just letters, digits and underscores.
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
            // Scalar stays in the loop, which also checks that a second run from a fresh state
            // repeats the first.
            if (p == SimdPath::Avx2) continue;
            EXPECT_EQ(synthesiseStage(blocks, 2, shift, p), scalar) << simdPathName(p);
        }
    }
}

// The order matters: the default is checked before anything is forced, and the reset comes before
// the end because the forced path would otherwise stay in effect for later tests that call
// simdPath().
TEST(SimdPaths, ForcingAndParsing) {
    EXPECT_TRUE(simdPathAvailable(SimdPath::Scalar));
    EXPECT_EQ(simdPath(), bestSimdPath());
    ASSERT_TRUE(forceSimdPath(SimdPath::Scalar));
    EXPECT_EQ(simdPath(), SimdPath::Scalar);
    resetSimdPath();
    EXPECT_EQ(simdPath(), bestSimdPath());
    // Starts at a value other than the expected one, so a parse that writes nothing is noticed.
    // The failed parse below must leave the earlier result in place.
    SimdPath parsed = SimdPath::Scalar;
    EXPECT_TRUE(parseSimdPath("avx2", parsed));
    EXPECT_EQ(parsed, SimdPath::Avx2);
    EXPECT_FALSE(parseSimdPath("neon", parsed));
    EXPECT_EQ(parsed, SimdPath::Avx2);
#if defined(__x86_64__)
    // SSE belongs to the x86-64 baseline, so each such processor has it.
    EXPECT_TRUE(simdPathAvailable(SimdPath::Sse));
#endif
}


TEST(Synthesis, ImpulseResponseSpansSixteenSlots) {
    Filterbank d(1, 0, 4);
    Block zero(2 * 36 * 32, 0.0f);
    // Silence in must give exact silence out, and it leaves the same filterbank without residue
    // for the impulse that follows.
    EXPECT_EQ(asFloats(synthesise(d, {zero})), std::vector<float>(1152, 0.0f));
    Block impulse = zero;
    // Channel 0, slot 0, subband 0.
    impulse[0] = 1.0f;
    const auto out = asFloats(synthesise(d, {impulse}));
    int loudestSlot = -1;
    float loudest = 0;
    for (int i = 0; i < 1152; ++i) {
        // Sixteen slots of 32 samples make 512; after that the impulse has left the history and
        // the output must be exactly zero.
        if (i >= 512) {
            ASSERT_EQ(out[i], 0.0f) << i;
        }
        if (std::abs(out[i]) > loudest) {
            loudest = std::abs(out[i]);
            loudestSlot = i / 32;
        }
    }
    // Slot 7 covers samples 224 to 255, just before the middle of the 512-sample response.
    EXPECT_EQ(loudestSlot, 7);
}

// Every path writes the bytes of the plain form: little-endian samples, 16-bit ones clamped
// and truncated toward zero, in every channel layout.
TEST(SynthesisOutput, EveryPathWritesThePlainFormsBytes) {
    std::mt19937 random(17);
    // The range goes past 16 bits on both sides, so that clamping is exercised.
    std::uniform_real_distribution<float> value(-40000.0f, 40000.0f);
    float s0[32], s1[32];
    for (int j = 0; j < 32; ++j) {
        s0[j] = value(random);
        // The first four values are 0, -0.75, -1.5 and -2.25. Truncation gives 0, 0, -1, -2, where
        // rounding down would give 0, -1, -2, -3.
        s1[j] = j < 4 ? -0.75f * static_cast<float>(j) : value(random);
    }
    // One gain shrinks and the other inverts and enlarges, so swapped or missing gains change the
    // bytes.
    const float gains[2] = {0.5f, -1.25f};
    const OutputFormat formats[] = {
        {1, 2, false, nullptr}, {2, 2, false, nullptr}, {2, 2, true, nullptr},
        {2, 2, true, gains},    {1, 4, false, nullptr}, {2, 4, false, nullptr},
        {2, 4, true, nullptr},  {2, 4, true, gains},
    };
    for (const OutputFormat& format : formats) {
        for (int n : {8, 16, 32}) {
            const std::size_t bytes =
                static_cast<std::size_t>(n * format.channels * format.bytesPerSample);
            std::vector<std::uint8_t> expected(bytes);
            for (int j = 0; j < n; ++j) {
                for (int c = 0; c < format.channels; ++c) {
                    float v = format.monoToStereo || c == 0 ? s0[j] : s1[j];
                    // Gains come before the clamp: 40000 at gain 0.5 is written as 20000, not as
                    // half of 32767.
                    if (format.gains != nullptr) v *= format.gains[c];
                    std::uint8_t* at =
                        expected.data() + (j * format.channels + c) * format.bytesPerSample;
                    if (format.bytesPerSample == 4) {
                        std::memcpy(at, &v, 4);  // the host is little-endian here
                    } else {
                        const float clamped = std::clamp(v, -32768.0f, 32767.0f);
                        const int t = static_cast<int>(std::trunc(clamped));
                        // Low byte first: -2 is stored as FE FF.
                        at[0] = static_cast<std::uint8_t>(t & 0xFF);
                        at[1] = static_cast<std::uint8_t>((t >> 8) & 0xFF);
                    }
                }
            }
            for (SimdPath path : availablePaths()) {
                // The fill value makes bytes that writePcm leaves untouched stand out, unless the
                // expected byte happens to be the same.
                std::vector<std::uint8_t> out(bytes, 0xAA);
                writePcm(out.data(), s0, s1, n, format, path);
                EXPECT_EQ(out, expected)
                    << simdPathName(path) << " channels " << format.channels << " bytes "
                    << format.bytesPerSample << " mono to stereo " << format.monoToStereo
                    << " n " << n;
            }
        }
    }
}

TEST(Synthesis, SixteenBitOutputClampsAndFloatDoesNot) {
    Block loud(2 * 36 * 32, 0.0f);
    for (int t = 0; t < 36; ++t) {
        // A steady level in the lowest subband of channel 0, strong enough to push the output past
        // 16-bit range.
        loud[static_cast<std::size_t>(t) * 32] = 3.0f;
    }
    Filterbank f(1, 0, 4);
    const auto floats = asFloats(synthesise(f, {loud}));
    Filterbank s(1, 0, 2);
    const auto shorts = asShorts(synthesise(s, {loud}));
    bool overshoot = false;
    for (std::size_t i = 0; i < floats.size(); ++i) {
        overshoot = overshoot || std::abs(floats[i]) > 32768.0f;
        const float clamped = std::clamp(floats[i], -32768.0f, 32767.0f);
        // The two filterbanks start alike and get the same input, so each short must be the
        // clamped and truncated float.
        ASSERT_EQ(shorts[i], static_cast<int>(std::trunc(clamped))) << i;
    }
    // Without a sample beyond 32768 the comparison above would not have tested the clamp.
    EXPECT_TRUE(overshoot);
}

// A stereo Layer II stream decoded to floats with channels outputs; volume and matrix are
// set once the decoder is open, so they apply from the second block on.
std::vector<float> decodeStereoStream(int channels, float volume = 1.0f,
                                      const float* matrix = nullptr) {
    const auto clip = readFile(vectorPath("l2-fl10.bit"));
    MemoryStream source;
    source.open(clip.data(), static_cast<int>(clip.size()));
    MpegAudioDecoder decoder;
    int rate = 0;
    int stereo = 0;
    // EXPECT is used because googletest's ASSERT macros return without a value and can't stand in
    // a function that returns one.
    EXPECT_EQ(decoder.openDecoder(source, rate, stereo, 0, 0, channels), 0);
    decoder.control(CtlSetVolume, &volume, 0);
    decoder.control(CtlSetChannelMatrix, const_cast<float*>(matrix), 0);
    // The length is in output bytes, so it follows the channel setting; the read below must
    // deliver all of it in one call.
    const int bytes = decoder.control(CtlGetLength, nullptr, 0);
    std::vector<std::uint8_t> pcm(static_cast<std::size_t>(bytes));
    EXPECT_EQ(decoder.read(pcm.data(), bytes), bytes);
    return asFloats(pcm);
}

TEST(Synthesis, ChannelConfigurationsMixAndRoute) {
    const auto stereo = decodeStereoStream(0);
    // A stereo block has 2304 values. More than four of them leave plenty to check after the two
    // that later comparisons skip.
    ASSERT_GT(stereo.size(), 4u * 2304);
    // Mixed to mono before the filterbank: the mean of the channels, up to the rounding of
    // the filterbank's sums.
    const auto mono = decodeStereoStream(1);
    ASSERT_EQ(mono.size(), stereo.size() / 2);
    float peak = 0;
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const float mean = (stereo[2 * i] + stereo[2 * i + 1]) * 0.5f;
        peak = std::max(peak, std::abs(mean));
        // The tolerance has a fixed and a relative part: for a mean of 1000 it is 0.01 + 0.01 =
        // 0.02.
        ASSERT_NEAR(mono[i], mean, 1e-2f + 1e-5f * std::abs(mean)) << i;
    }
    // Shows that the clip is loud enough for the comparison to mean something.
    EXPECT_GT(peak, 1000.0f);

    // The swapping matrix routes each channel to the other, bit for bit (from the third
    // block: the second still holds the first one's history in the filterbank).
    const float swap[9] = {0, 1, 1, 1, 0, 1, 0.5f, 0.5f, 1};
    const auto swapped = decodeStereoStream(0, 1.0f, swap);
    ASSERT_EQ(swapped.size(), stereo.size());
    // 4608 is two blocks of two channels with 1152 samples each, the start of the third block.
    for (std::size_t i = 2 * 2 * 1152; i < stereo.size(); i += 2) {
        ASSERT_EQ(swapped[i], stereo[i + 1]) << i;
        ASSERT_EQ(swapped[i + 1], stereo[i]) << i;
    }

    // -2: the mono mix on both outputs.
    const auto both = decodeStereoStream(-2);
    ASSERT_EQ(both.size(), stereo.size());
    for (std::size_t i = 0; i < mono.size(); ++i) {
        // Equality is exact here, unlike the mean above, because both runs filter the same mono
        // mix.
        ASSERT_EQ(both[2 * i], mono[i]);
        ASSERT_EQ(both[2 * i + 1], mono[i]);
    }
}

TEST(Synthesis, VolumeHalvesTheOutput) {
    const auto a = decodeStereoStream(0);
    const auto h = decodeStereoStream(0, 0.5f);
    ASSERT_EQ(h.size(), a.size());
    // From the third block: the second still holds the first one's full-volume history.
    for (std::size_t i = 2 * 2 * 1152; i < a.size(); ++i) {
        // Filtering scaled input and scaling filtered output round differently, so a small
        // tolerance is allowed.
        ASSERT_NEAR(h[i], a[i] * 0.5f, 1e-3f + 1e-5f * std::abs(a[i])) << i;
    }
}

TEST(Synthesis, HalfRateUsesTheLowerSixteenSubbands) {
    std::mt19937 rng(9);
    Block b = randomBlock(rng, 0.3f);
    Filterbank d(1, 1, 4);
    // Half rate gives 1152 >> 1 = 576 floats for the one channel.
    EXPECT_EQ(d.blockBytes, 4 * 576);
    const auto first = synthesise(d, {b});
    for (int t = 0; t < 36; ++t) {
        for (int sb = 16; sb < 32; ++sb) {
            // Overwrites the upper sixteen subbands of channel 0, the one being filtered. If any
            // of them reached the output, the bytes would differ.
            b[static_cast<std::size_t>(t) * 32 + sb] = 1.0f;
        }
    }
    // A second filterbank is needed, since the first still holds history from its own run.
    Filterbank e(1, 1, 4);
    EXPECT_EQ(synthesise(e, {b}), first);
}

// Runs the same two blocks twice, once writing both and once discarding the first. The second
// block's opening samples depend on the first one's history, so they match just when a discarded
// block updates the state in full.
TEST(Synthesis, DiscardedBlockAdvancesTheFilterbankLikeAnOutputOne) {
    std::mt19937 rng(11);
    const std::vector<Block> blocks = {randomBlock(rng, 0.3f), randomBlock(rng, 0.3f)};
    Filterbank written(2, 0, 2);
    const auto all = synthesise(written, blocks);
    Filterbank discarded(2, 0, 2);
    const auto second = synthesise(discarded, blocks, true);
    // Skips the first block's 2 * 2 * 1152 = 4608 bytes of the full run, leaving its second block.
    EXPECT_EQ(second, std::vector<std::uint8_t>(all.begin() + written.blockBytes, all.end()));
}

}  // namespace
}  // namespace slideshow::test
