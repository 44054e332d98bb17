// Real signals encoded by lame: signal-to-noise ratio against the source at every sampling
// rate and channel mode, transients, seeking and the end of the stream.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "layer3_test_support.h"
#include "mpeg/block_length.h"
#include "mpeg/layer3_frame.h"
#include "mpeg/layer3_side_info.h"
#include "mpeg/layer3_tables.h"
#include "mpeg/mpeg_audio_decoder.h"
#include "stream/memory_stream.h"

namespace slideshow {
namespace {

using namespace layer3test;

constexpr double pi = 3.14159265358979323846;

// A few sines per channel (different per channel) with a little noise, at 1/4 of full scale.
std::vector<std::int16_t> tones(int rate, int channels, double seconds, unsigned seed = 1) {
    const std::size_t frames = static_cast<std::size_t>(rate * seconds);
    std::vector<std::int16_t> pcm(frames * channels);
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 100.0);
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            const double t = double(i) / rate;
            const double f = rate / (c == 0 ? 40.0 : 33.0);
            const double v = 5000 * std::sin(2 * pi * f * t) +
                             3000 * std::sin(2 * pi * f * 2.7 * t) +
                             1500 * std::sin(2 * pi * f * 5.3 * t + c) + noise(random);
            pcm[i * channels + c] = static_cast<std::int16_t>(v);
        }
    return pcm;
}

struct SignalCase {
    const char* name;
    int rate;
    int channels;
    const char* options;
    double minSnr;
};

// Printed by name, so that the test's listed name stays short.
void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class LameSignals : public ::testing::TestWithParam<SignalCase> {
protected:
    void SetUp() override {
        if (!haveLame()) GTEST_SKIP() << "lame is not installed";
    }
};

TEST_P(LameSignals, DecodesCloseToTheSource) {
    const SignalCase& c = GetParam();
    const std::vector<std::int16_t> source = tones(c.rate, c.channels, 1.5);
    const std::vector<std::uint8_t> clip =
        lameEncode(source, c.rate, c.channels, std::string("-t ") + c.options, c.name);
    ASSERT_FALSE(clip.empty());
    const Decoded decoded = decodeClip(clip);
    ASSERT_TRUE(decoded.opened);
    EXPECT_EQ(decoded.sampleRate, c.rate);
    EXPECT_EQ(decoded.channels, c.channels);
    int delay = 0;
    const double snr = snrDb(source, decoded.samples, c.channels, 2400, &delay);
    RecordProperty("snr", std::to_string(snr));
    std::printf("%s: SNR %.1f dB, delay %d\n", c.name, snr, delay);
    EXPECT_GE(snr, c.minSnr);
}

INSTANTIATE_TEST_SUITE_P(
    RatesAndModes, LameSignals,
    ::testing::Values(SignalCase{"mpeg1_44k_joint", 44100, 2, "-b 128 -m j", 20.0},
                      SignalCase{"mpeg1_48k_stereo", 48000, 2, "-b 160 -m s", 20.0},
                      SignalCase{"mpeg1_32k_mono", 32000, 1, "-b 64", 20.0},
                      SignalCase{"mpeg1_44k_vbr", 44100, 2, "-V 2", 20.0},
                      SignalCase{"mpeg2_22k_joint", 22050, 2, "-b 64 -m j", 20.0},
                      SignalCase{"mpeg2_24k_mono", 24000, 1, "-b 48", 20.0},
                      SignalCase{"mpeg2_16k_vbr", 16000, 2, "-V 4", 20.0},
                      SignalCase{"mpeg25_11k_stereo", 11025, 2, "-b 32 -m s", 18.0},
                      SignalCase{"mpeg25_12k_mono", 12000, 1, "-b 24", 18.0},
                      SignalCase{"mpeg25_8k_joint", 8000, 2, "-b 24 -m j", 18.0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace slideshow

namespace slideshow {
namespace {

using namespace layer3test;

// Silence with a sharp tonal burst every 0.25 s (a click track), stereo at 44.1 kHz.
std::vector<std::int16_t> clickTrack(double seconds, std::vector<std::size_t>& onsets) {
    const int rate = 44100;
    const std::size_t frames = static_cast<std::size_t>(rate * seconds);
    std::vector<std::int16_t> pcm(frames * 2, 0);
    for (std::size_t onset = rate / 5; onset + 2000 < frames; onset += rate / 4) {
        onsets.push_back(onset);
        for (std::size_t i = 0; i < 1500; ++i) {
            const double t = double(i) / rate;
            const double decay = 12000.0 * std::exp(-double(i) / 500.0);
            const double a = std::sin(2 * pi * 800 * t) + 0.6 * std::sin(2 * pi * 2100 * t);
            const double b = std::sin(2 * pi * 1300 * t) + 0.5 * std::sin(2 * pi * 4300 * t);
            pcm[(onset + i) * 2] = static_cast<std::int16_t>(decay * a);
            pcm[(onset + i) * 2 + 1] = static_cast<std::int16_t>(decay * b);
        }
    }
    return pcm;
}

// Start and stop blocks in granule 1 with scfsi flags set, found from the side information.
int startStopGranulesWithScfsi(const std::vector<std::uint8_t>& clip) {
    int count = 0;
    for (const FrameInfo& frame : walkLayer3Frames(clip)) {
        const int crc = (clip[frame.offset + 1] & 1) ? 0 : 2;
        int pos = 8 * static_cast<int>(frame.offset + 4 + crc);
        Layer3SideInfo side;
        parseLayer3SideInfo(clip.data(), pos, {0, frame.mode, 0, 0}, &side);
        for (int c = 0; c < (frame.mode == 3 ? 1 : 2); ++c) {
            const Layer3GranuleInfo& g = side.info[c][1];
            const bool flagged = g.scfsi[0] || g.scfsi[1] || g.scfsi[2] || g.scfsi[3];
            if ((g.blockType == 1 || g.blockType == 3) && flagged) ++count;
        }
    }
    return count;
}

TEST(Layer3Transients, ClicksDecodeWithoutDipsOrPreEcho) {
    if (!haveLame()) GTEST_SKIP() << "lame is not installed";
    std::vector<std::size_t> onsets;
    const std::vector<std::int16_t> source = clickTrack(6.0, onsets);
    const std::vector<std::uint8_t> clip = lameEncode(source, 44100, 2, "-t -b 128", "clicks");
    ASSERT_FALSE(clip.empty());
    // The file exercises scale-factor reuse in start and stop blocks.
    EXPECT_GT(startStopGranulesWithScfsi(clip), 5);
    const Decoded decoded = decodeClip(clip);
    ASSERT_TRUE(decoded.opened);
    const int delay = bestDelay(source, decoded.samples, 2, 2400, onsets[0], onsets[0] + 1500);
    EXPECT_EQ(delay, 1105);
    double worst = 200.0;
    double worstPreEcho = -200.0;
    for (std::size_t onset : onsets) {
        worst = std::min(worst, snrAt(source, decoded.samples, 2, delay, onset, onset + 1500));
        // Energy 10 to 4 ms before the onset, relative to the burst's first 10 ms.
        double before = 0.0, burst = 0.0;
        for (std::size_t f = onset - 441; f < onset - 176; ++f)
            for (int c = 0; c < 2; ++c) before += std::pow(decoded.samples[(f + delay) * 2 + c], 2);
        for (std::size_t f = onset; f < onset + 441; ++f)
            for (int c = 0; c < 2; ++c) burst += std::pow(decoded.samples[(f + delay) * 2 + c], 2);
        worstPreEcho = std::max(worstPreEcho, 10.0 * std::log10((before + 1e-9) / burst));
    }
    std::printf("clicks: worst burst SNR %.1f dB, worst pre-echo %.1f dB\n", worst, worstPreEcho);
    EXPECT_GE(worst, 15.0);
    EXPECT_LE(worstPreEcho, -40.0);
}

}  // namespace
}  // namespace slideshow

namespace slideshow {
namespace {

using namespace layer3test;

class Layer3Stream : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveLame()) GTEST_SKIP() << "lame is not installed";
    }
};

// Runs the Layer III frame stage over a clip that starts with its first frame, block by block
// as the decoder does.
struct Layer3StageRun {
    MemoryStream input;
    FrameReader frames;
    Layer3State state;
    alignas(32) SubbandBlock samples = {};
    Layer3BlockFormat format{0, simdPath()};

    explicit Layer3StageRun(const std::vector<std::uint8_t>& clip) {
        initLayer3Tables();
        input.open(clip.data(), static_cast<int>(clip.size()));
        frames.upstream = &input;
        resetInput(frames.input, input);
        started = readNextHeader(frames, true);
        if (started) setUpLayer3Stream(state, frames.reference);
    }
    // Reads the block's first header (but the first block's) and decodes the block; false
    // when the header is missing: the block is then the end-of-stream flush.
    bool decodeNext() {
        const bool found = first ? started : readNextHeader(frames, false);
        first = false;
        decodeLayer3Block(state, frames, samples, format);
        return found;
    }
    // Goes to block `block` of the frames (blocks of 1 or 2 frames), primed as a seek primes:
    // primeBlocks blocks ahead, then the block before it decoded, so that the next
    // decodeNext gives the block.
    void seekTo(const std::vector<FrameInfo>& all, int block, int primeBlocks) {
        const int framesPerBlock = frames.reference.refVersionShift != 0 ? 2 : 1;
        int start = block - primeBlocks - 1;
        const int skipped = start < 0 ? -start : 0;
        start += skipped;
        input.seek(static_cast<int>(all[static_cast<std::size_t>(start * framesPerBlock)].offset));
        resetInput(frames.input, input);
        primeLayer3(state, frames, samples, format, primeBlocks, skipped, true);
        first = false;
        decodeNext();
    }
    bool started = false;
    bool first = true;
};

// Seeking by block arithmetic lands exactly on constant-bitrate streams: the decoder gives
// the PCM of reading from the start, and the Layer III stage primed as a seek primes it gives
// the same subband samples.
TEST_F(Layer3Stream, SeekingGivesTheSamplesOfReadingFromTheStart) {
    struct Clip {
        const char* name;
        int rate, channels;
        const char* options;
    } clips[] = {{"seek_mpeg1", 44100, 2, "-t -b 128"}, {"seek_mpeg2", 22050, 1, "-t -b 48"}};
    for (const Clip& c : clips) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> clip =
            lameEncode(tones(c.rate, c.channels, 4.0, 9), c.rate, c.channels, c.options, c.name);
        ASSERT_FALSE(clip.empty());
        MemoryStream input;
        input.open(clip.data(), static_cast<int>(clip.size()));
        MpegAudioDecoder decoder;
        int rate = 0, stereo = 0;
        ASSERT_EQ(decoder.openDecoder(input, rate, stereo, 1, 0, 0), 0);
        const int block = 2 * c.channels * 1152;
        std::vector<std::uint8_t> whole;
        std::vector<std::uint8_t> one(static_cast<std::size_t>(block));
        while (decoder.read(one.data(), block) == block) {
            whole.insert(whole.end(), one.begin(), one.end());
        }
        // The stage from the start, keeping each block's subband samples.
        const std::vector<FrameInfo> all = walkLayer3Frames(clip);
        ASSERT_FALSE(all.empty());
        ASSERT_EQ(all[0].offset, 0u);
        std::vector<std::vector<float>> subbands;
        Layer3StageRun sequential(clip);
        ASSERT_TRUE(sequential.started);
        while (sequential.decodeNext()) {
            subbands.emplace_back(&sequential.samples[0][0][0],
                                  &sequential.samples[0][0][0] + 2304);
        }
        BlockLength blocks;
        const int bitrate =
            1000 * bitrateTable[sequential.frames.reference.refVersionShift != 0 ? 5 : 2]
                               [sequential.frames.reference.firstBitrateIndex];
        setLayer3BlockLength(blocks, sequential.frames.reference, bitrate);
        ASSERT_GT(blocks.primeBlocks, 0);

        // Consecutive targets put the filterbank's ring at every position it can have.
        const int targets[] = {block,      2 * block + 100, 7 * block,  40 * block + 2,
                               9 * block,  12 * block,      14 * block, 15 * block,
                               static_cast<int>(whole.size()) - 3 * block};
        Layer3StageRun seeking(clip);
        for (int target : targets) {
            SCOPED_TRACE(target);
            ASSERT_EQ(decoder.seek(target), target);
            std::vector<std::uint8_t> part(static_cast<std::size_t>(block));
            ASSERT_EQ(decoder.read(part.data(), block), block);
            // The read ends in block k + 1 when the target is inside block k.
            const std::size_t k =
                static_cast<std::size_t>(target / block) + (target % block ? 1 : 0);
            // The same PCM as reading from the start.
            int largest = 0;
            for (std::size_t i = 0; i + 1 < part.size(); i += 2) {
                const int a = static_cast<std::int16_t>(part[i] | (part[i + 1] << 8));
                const int b =
                    static_cast<std::int16_t>(whole[target + i] | (whole[target + i + 1] << 8));
                largest = std::max(largest, std::abs(a - b));
            }
            EXPECT_EQ(largest, 0);
            // The same subband samples (only the channels present: a single-channel stream
            // leaves the second alone).
            ASSERT_LT(k, subbands.size());
            seeking.seekTo(all, static_cast<int>(k), blocks.primeBlocks);
            ASSERT_TRUE(seeking.decodeNext());
            EXPECT_EQ(std::memcmp(&seeking.samples[0][0][0], subbands[k].data(),
                                  c.channels * 1152 * sizeof(float)),
                      0);
        }
    }
}

TEST_F(Layer3Stream, EndOfStreamDeliversTheLastGranulesTail) {
    // Cut in the middle of the signal, so that the last granule has something pending.
    std::vector<std::uint8_t> clip =
        lameEncode(tones(44100, 2, 1.0, 4), 44100, 2, "-t -b 128", "tail");
    const std::vector<FrameInfo> all = walkLayer3Frames(clip);
    ASSERT_GT(all.size(), 21u);
    clip.resize(all[20].offset);
    const std::size_t frames = 20;
    // The stage: the block after the last frame carries the pending overlap.
    Layer3StageRun run(clip);
    ASSERT_TRUE(run.started);
    float pending[2][576];
    std::size_t framesDecoded = 0;
    for (;;) {
        std::memcpy(pending, run.state.overlapBuffer, sizeof pending);
        if (run.decodeNext()) {
            ++framesDecoded;
            continue;
        }
        // The first 18 time slots carry the pending overlap (odd samples of odd subbands
        // negated), the rest are zeros, and the overlap is emptied.
        double energy = 0.0;
        for (int ch = 0; ch < 2; ++ch)
            for (int sb = 0; sb < 32; ++sb)
                for (int j = 0; j < 18; ++j) {
                    const float expected =
                        (sb & j & 1) ? -pending[ch][32 * j + sb] : pending[ch][32 * j + sb];
                    ASSERT_EQ(run.samples[ch][j][sb], expected);
                    ASSERT_EQ(run.samples[ch][18 + j][sb], 0.0f);
                    ASSERT_EQ(run.state.overlapBuffer[ch][32 * j + sb], 0.0f);
                    energy += double(expected) * expected;
                }
        EXPECT_GT(energy, 0.0);
        break;
    }
    EXPECT_EQ(framesDecoded, frames);

    // The decoder: one block per frame, then the block that flushes the overlap.
    MemoryStream input;
    input.open(clip.data(), static_cast<int>(clip.size()));
    MpegAudioDecoder decoder;
    int rate = 0, stereo = 0;
    ASSERT_EQ(decoder.openDecoder(input, rate, stereo, 1, 0, 0), 0);
    std::vector<std::uint8_t> block(4608);
    std::size_t blocks = 0;
    while (decoder.read(block.data(), 4608) == 4608) ++blocks;
    EXPECT_EQ(blocks, frames + 1);

    // MPEG-2 with an odd number of frames: the missing second frame flushes into the last
    // frame's block, and one more block follows.
    std::vector<std::uint8_t> half =
        lameEncode(tones(22050, 1, 1.0, 4), 22050, 1, "-t -b 32", "tail2");
    std::vector<FrameInfo> halfFrames = walkLayer3Frames(half);
    if (halfFrames.size() % 2 == 0) {
        half.resize(halfFrames.back().offset);
        halfFrames.pop_back();
    }
    const Decoded decoded = decodeClip(half);
    EXPECT_EQ(decoded.samples.size(), ((halfFrames.size() + 1) / 2 + 1) * 1152);
}

}  // namespace
}  // namespace slideshow

namespace slideshow {
namespace {

using namespace layer3test;

// Low tones survive half- and quarter-rate decoding, so the output can be compared with the
// source taken at every second or fourth sample (the decimated filterbank's fractional delay
// costs little at these frequencies).
TEST(Layer3Rates, HalfAndQuarterRateFollowTheSource) {
    if (!haveLame()) GTEST_SKIP() << "lame is not installed";
    const int rate = 44100;
    std::vector<std::int16_t> source(static_cast<std::size_t>(rate * 1.5) * 2);
    for (std::size_t i = 0; i < source.size() / 2; ++i) {
        const double t = double(i) / rate;
        source[2 * i] = static_cast<std::int16_t>(6000 * std::sin(2 * pi * 310 * t) +
                                                  3000 * std::sin(2 * pi * 730 * t));
        source[2 * i + 1] = static_cast<std::int16_t>(5000 * std::sin(2 * pi * 450 * t + 1) +
                                                      2000 * std::sin(2 * pi * 910 * t));
    }
    const std::vector<std::uint8_t> clip = lameEncode(source, rate, 2, "-t -b 128", "rates");
    ASSERT_FALSE(clip.empty());
    for (int shift : {0, 1, 2}) {
        SCOPED_TRACE(shift);
        const Decoded decoded = decodeClip(clip, shift);
        ASSERT_TRUE(decoded.opened);
        EXPECT_EQ(decoded.sampleRate, rate >> shift);
        std::vector<std::int16_t> decimated;
        for (std::size_t i = 0; 2 * (i << shift) < source.size(); ++i) {
            decimated.push_back(source[2 * (i << shift)]);
            decimated.push_back(source[2 * (i << shift) + 1]);
        }
        const double snr = snrDb(decimated, decoded.samples, 2, 1200);
        std::printf("downsample %d: SNR %.1f dB\n", shift, snr);
        EXPECT_GE(snr, 18.0);
    }
}

// The Layer III equaliser: gains of 0.5 on every line halve the output.
TEST(Layer3Rates, LineGainsScaleTheOutput) {
    if (!haveLame()) GTEST_SKIP() << "lame is not installed";
    const std::vector<std::uint8_t> clip =
        lameEncode(tones(44100, 2, 1.0, 2), 44100, 2, "-t -b 128", "gains");
    ASSERT_FALSE(clip.empty());
    std::vector<float> half(576, 0.5f);
    const Decoded plain = decodeClip(clip);
    const Decoded scaled = decodeClip(clip, 0, 0, half.data());
    ASSERT_EQ(plain.samples.size(), scaled.samples.size());
    // The first block was decoded before the gains were set, and the second still overlaps it.
    for (std::size_t i = 2 * 2304; i < plain.samples.size(); ++i)
        ASSERT_NEAR(scaled.samples[i], 0.5f * plain.samples[i], 1e-3) << i;
}

}  // namespace
}  // namespace slideshow
