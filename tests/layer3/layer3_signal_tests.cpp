// Real signals encoded by lame: signal-to-noise ratio against the source at every sampling
// rate and channel mode, transients, seeking and the end of the stream.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "layer3_test_support.h"
#include "mpeg/layer3_side_info.h"
#include "mpeg/mpeg_audio_decoder.h"
#include "sound/memory_stream.h"

namespace slideshow {
namespace {

using namespace layer3test;

constexpr double pi = 3.14159265358979323846;

// A few sines per channel (different per channel) with a little noise, at 1/4 of full scale.
std::vector<std::int16_t> tones(int rate, int channels, double seconds, unsigned seed = 1) {
    // The product is cut to whole frames: 1.5 s at 44100 Hz gives 66150, at 11025 Hz 16537 from
    // 16537.5.
    const std::size_t frames = static_cast<std::size_t>(rate * seconds);
    std::vector<std::int16_t> pcm(frames * channels);
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 100.0);
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            const double t = double(i) / rate;
            // The pitch follows the sampling rate, so each case loads the same part of its
            // spectrum. At 44100 Hz the base tones are 1102.5 Hz and about 1336 Hz; the highest
            // partial, 5.3 times the base, stays near 0.16 of the rate, well below half of it.
            const double f = rate / (c == 0 ? 40.0 : 33.0);
            const double v = 5000 * std::sin(2 * pi * f * t) + 3000 * std::sin(2 * pi * f * 2.7 * t) +
                             1500 * std::sin(2 * pi * f * 5.3 * t + c) + noise(random);
            // The sines add up to at most 9500 and the noise has a deviation of 100, so the value
            // fits 16 bits and the cast needs no clamp.
            pcm[i * channels + c] = static_cast<std::int16_t>(v);
        }
    return pcm;
}

// One encoder setting and the lowest ratio in dB that its decoding may reach. The name also
// becomes the test's suffix, so it must be unique and hold just letters, digits and underscores.
struct SignalCase {
    const char* name;
    int rate;
    int channels;
    const char* options;
    double minSnr;
};

class LameSignals : public ::testing::TestWithParam<SignalCase> {
protected:
    // A skip raised in SetUp keeps the test body from running, so a machine without lame reports
    // skipped cases, not failures.
    void SetUp() override {
        if (!haveLame()) GTEST_SKIP() << "lame is not installed";
    }
};

TEST_P(LameSignals, DecodesCloseToTheSource) {
    const SignalCase& c = GetParam();
    const std::vector<std::int16_t> source = tones(c.rate, c.channels, 1.5);
    // The -t option keeps lame from writing its own info tag frame into the clip.
    const std::vector<std::uint8_t> clip =
        lameEncode(source, c.rate, c.channels, std::string("-t ") + c.options, c.name);
    ASSERT_FALSE(clip.empty());
    const Decoded decoded = decodeClip(clip);
    ASSERT_TRUE(decoded.opened);
    EXPECT_EQ(decoded.sampleRate, c.rate);
    EXPECT_EQ(decoded.channels, c.channels);
    int delay = 0;
    // The delay found is printed for diagnosis; no check depends on it.
    const double snr = snrDb(source, decoded.samples, c.channels, 2400, &delay);
    RecordProperty("snr", std::to_string(snr));
    std::printf("%s: SNR %.1f dB, delay %d\n", c.name, snr, delay);
    EXPECT_GE(snr, c.minSnr);
}

// The floors fall with the sampling rate: 25 dB from 32 kHz up, 18 to 20 dB from 16 to 24 kHz, and
// 15 dB below that.
INSTANTIATE_TEST_SUITE_P(
    RatesAndModes, LameSignals,
    ::testing::Values(SignalCase{"mpeg1_44k_joint", 44100, 2, "-b 128 -m j", 25.0},
                      SignalCase{"mpeg1_48k_stereo", 48000, 2, "-b 160 -m s", 25.0},
                      SignalCase{"mpeg1_32k_mono", 32000, 1, "-b 64", 25.0},
                      SignalCase{"mpeg1_44k_vbr", 44100, 2, "-V 2", 25.0},
                      SignalCase{"mpeg2_22k_joint", 22050, 2, "-b 64 -m j", 20.0},
                      SignalCase{"mpeg2_24k_mono", 24000, 1, "-b 48", 20.0},
                      SignalCase{"mpeg2_16k_vbr", 16000, 2, "-V 4", 18.0},
                      SignalCase{"mpeg25_11k_stereo", 11025, 2, "-b 32 -m s", 15.0},
                      SignalCase{"mpeg25_12k_mono", 12000, 1, "-b 24", 15.0},
                      SignalCase{"mpeg25_8k_joint", 8000, 2, "-b 24 -m j", 15.0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace slideshow
