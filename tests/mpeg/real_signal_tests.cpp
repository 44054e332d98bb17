// Real signals encoded by Debian's twolame, decoded and compared with the source signal.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "mpeg_test_support.h"
#include "support/signal_lag.h"

namespace slideshow::test {
namespace {

// One run of the encoder: the arguments it gets and the lowest signal-to-noise ratio that each
// decoded channel may have.
struct EncodeCase {
    const char* name;
    int sampleRate;
    const char* mode;  // twolame's s, j, d or m
    int kbps;
    const char* extra;
    double minSnr;  // dB
};

// Two tones per channel, different in each, at about -12 dBFS in all.
std::vector<std::int16_t> makeSignal(int sampleRate, int channels, int frames) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames * channels));
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // The amplitudes add up to 0.25 at most, so the scaled value stays within about 8192 and
        // fits 16 bits.
        const double left = 0.15 * std::sin(2 * pi * 440 * t) + 0.1 * std::sin(2 * pi * 1870 * t);
        const double right = 0.12 * std::sin(2 * pi * 660 * t) + 0.1 * std::sin(2 * pi * 2730 * t);
        pcm[static_cast<std::size_t>(i * channels)] = static_cast<std::int16_t>(32767 * left);
        if (channels == 2) {
            pcm[static_cast<std::size_t>(i * channels + 1)] = static_cast<std::int16_t>(32767 * right);
        }
    }
    return pcm;
}

// The delay of the decoded signal (encoder and decoder together) that fits channel 0 best.
int bestDelay(const std::vector<std::int16_t>& source, const std::vector<float>& decoded,
              int channels) {
    const int skip = 2000;  // past the encoder's start-up
    return bestFitLag<float>(source, decoded, channels, 0, 1999, skip, skip + 8192);
}

// Compares the energy of one source channel with the energy of its difference from the decoded
// one. No scaling is needed, because the decoder's floats are in the 16-bit range too.
double snr(const std::vector<std::int16_t>& source, const std::vector<float>& decoded,
           int channels, int channel, int frames, int lag) {
    double signal = 0;
    double noise = 0;
    const int decodedFrames = static_cast<int>(decoded.size()) / channels;
    // Leaves out 2000 frames at either end, and stops early if the decoded signal, read lag frames
    // later, runs out first.
    for (int i = 2000; i < frames - 2000 && i + lag < decodedFrames; ++i) {
        const double s = source[static_cast<std::size_t>(i * channels + channel)];
        const double d = decoded[static_cast<std::size_t>((i + lag) * channels + channel)] - s;
        signal += s * s;
        noise += d * d;
    }
    // The floor keeps an exact match from dividing by zero. An energy ratio of 100000 gives 50 dB.
    return 10 * std::log10(signal / std::max(noise, 1e-9));
}

// Printed by name, so that the test's listed name stays short.
void PrintTo(const EncodeCase& c, std::ostream* out) { *out << c.name; }

class RealSignalTest : public testing::TestWithParam<EncodeCase> {};

// Takes a signal through a raw file, the external encoder and the decoder, then lines the result
// up with the source before measuring each channel.
TEST_P(RealSignalTest, DecodesWithTheSignalToNoiseOfTheBitrate) {
    const EncodeCase& c = GetParam();
    ASSERT_EQ(std::system("command -v twolame > /dev/null"), 0)
        << "twolame is needed (scripts/install-deps.sh installs it)";
    const int channels = std::string(c.mode) == "m" ? 1 : 2;
    // One and a half seconds: 24000 frames at the lowest rate, 16000 Hz, which leaves up to 20000
    // to compare between the trimmed ends.
    const int frames = c.sampleRate * 3 / 2;
    const auto source = makeSignal(c.sampleRate, channels, frames);

    // The process id and the case name keep test processes that run side by side out of each
    // other's files.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("mpeg_tests_" + std::to_string(::getpid()) + "_" + c.name);
    std::filesystem::create_directories(dir);
    const auto rawPath = dir / "source.raw";
    const auto mp2Path = dir / "coded.mp2";
    {
        // The enclosing block closes the file, and so flushes it, before the encoder opens it.
        std::ofstream out(rawPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(source.data()),
                  static_cast<std::streamsize>(source.size() * 2));
    }
    // Raw input has no header, so the rate and the channel count have to be given here. The quotes
    // let the temporary path contain spaces.
    const std::string command = "twolame --quiet -r -s " + std::to_string(c.sampleRate) +
                                " -N " + std::to_string(channels) + " -m " + c.mode + " -b " +
                                std::to_string(c.kbps) + " " + c.extra + " '" + rawPath.string() +
                                "' '" + mp2Path.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto coded = readFile(mp2Path.string());
    std::filesystem::remove_all(dir);

    std::vector<std::uint8_t> pcm;
    int rate = 0;
    int stereo = 0;
    // The zero for sixteenBit asks for float output, which asFloats below relies on.
    ASSERT_TRUE(decodeAll(coded, {0, 0, 0}, pcm, &rate, &stereo));
    EXPECT_EQ(rate, c.sampleRate);
    EXPECT_EQ(stereo, channels == 2 ? 1 : 0);
    const auto decoded = asFloats(pcm);
    const int lag = bestDelay(source, decoded, channels);
    EXPECT_EQ(lag, 481);  // the delay of the Layer II encoder and decoder filterbanks
    for (int ch = 0; ch < channels; ++ch) {
        const double ratio = snr(source, decoded, channels, ch, frames, lag);
        std::printf("%s channel %d: %.1f dB\n", c.name, ch, ratio);
        EXPECT_GE(ratio, c.minSnr) << c.name << " channel " << ch;
    }
}

// The limits lie 6 to 8 dB under the lowest measured values. Each case name becomes part of a test
// name, so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Twolame, RealSignalTest,
    // Measured: 58 to 67 dB for MPEG-1, 46 to 49 dB for MPEG-2 at these bitrates.
    testing::Values(EncodeCase{"mpeg1_32k_stereo", 32000, "s", 192, "", 50},
                    EncodeCase{"mpeg1_44k_joint", 44100, "j", 192, "", 50},
                    EncodeCase{"mpeg1_48k_dual_crc", 48000, "d", 256, "-p", 50},
                    EncodeCase{"mpeg1_44k_mono_padding", 44100, "m", 96, "-d", 50},
                    EncodeCase{"mpeg2_16k_mono", 16000, "m", 48, "", 40},
                    EncodeCase{"mpeg2_22k_stereo", 22050, "s", 96, "", 40},
                    EncodeCase{"mpeg2_24k_joint", 24000, "j", 112, "-p", 40}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace slideshow::test
