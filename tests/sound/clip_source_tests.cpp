// The real decoding chain: ID3v2 tags, and the wave format of clips made by an encoder.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app_test_support.h"
#include "sound/clip_source.h"
#include "mpeg/id3_tags.h"
#include "sound/sound_commands.h"
#include "sound/wave_player.h"
#include "support/test_files.h"
#include "support/wave_file.h"

namespace slideshow::testing {
namespace {

// Builds a version 4 tag with no flags and a zeroed body. The four size bytes are given separately
// from the real body length, so a tag can claim more than it holds.
std::vector<std::uint8_t> id3Tag(std::uint8_t b6, std::uint8_t b7, std::uint8_t b8,
                                 std::uint8_t b9, std::size_t bodyBytes) {
    // An ID3v2 size has seven bits in each byte, highest first, so 0, 0, 1, 2 means 128 + 2 = 130.
    // The ten header bytes are not counted in it.
    const std::uint8_t header[10] = {'I', 'D', '3', 4, 0, 0, b6, b7, b8, b9};
    std::vector<std::uint8_t> tag(sizeof header + bodyBytes, 0);
    std::copy(std::begin(header), std::end(header), tag.begin());
    return tag;
}

std::vector<std::uint8_t> joined(std::vector<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(SkipId3Tags, StepsOverEveryLeadingTagAndStaysInsideTheClip) {
    const std::vector<std::uint8_t> audio{0xFF, 0xFD, 0x10, 0x20};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> clip;
        std::size_t remaining;  // bytes left after the tags
    };
    // The size past the end claims 128 bytes where 14 follow the header, and the answer is an
    // empty rest, not an overrun. The high-bit case tells two readings apart: with 0x80 cut to
    // seven bits the size would be 0 and the audio would remain, but taken whole it is 2^28 and
    // nothing does. In the version 3 case, skipping ten bytes for a footer would swallow the four
    // audio bytes.
    const std::vector<Case> cases{
        {"no tag", audio, 4},
        {"one tag", joined({id3Tag(0, 0, 1, 2, 130), audio}), 4},
        {"two tags", joined({id3Tag(0, 0, 0, 3, 3), id3Tag(0, 0, 0, 0, 0), audio}), 4},
        {"size past the end", joined({id3Tag(0, 0, 1, 0, 10), audio}), 0},
        {"high bits taken whole", joined({id3Tag(0x80, 0, 0, 0, 0), audio}), 0},
        {"header cut short", {'I', 'D', '3', 4, 0}, 0},
        {"tag is the whole clip", id3Tag(0, 0, 0, 6, 6), 0},
        // Version 4 with the footer flag: ten more bytes ("3DI" and a copy of the header).
        {"footer", joined({{'I', 'D', '3', 4, 0, 0x10, 0, 0, 0, 2, 0, 0},
                           {'3', 'D', 'I', 4, 0, 0x10, 0, 0, 0, 2}, audio}), 4},
        {"footer flag of version 3 means nothing",
         joined({{'I', 'D', '3', 3, 0, 0x10, 0, 0, 0, 2, 0, 0}, audio}), 4},
    };
    for (const Case& c : cases) {
        const auto rest = skipId3Tags(c.clip);
        EXPECT_EQ(rest.size(), c.remaining) << c.name;
        // An empty rest is checked by size alone; otherwise it must be the tail of the same clip,
        // in place and not copied.
        if (c.remaining != 0) {
            EXPECT_EQ(rest.data(), c.clip.data() + c.clip.size() - c.remaining) << c.name;
        }
    }
}

// Clips encoded by twolame from a sine written here.
class EncodedClipTest : public ::testing::Test {
protected:
    // The shell's own lookup returns 0 when the program is found. Tests skip without it, so a
    // machine lacking the encoder does not report failures.
    static bool encoderInstalled() {
        return std::system("command -v twolame >/dev/null 2>&1") == 0;
    }

    // A Layer II clip of the given length; empty when the encoder fails.
    static std::vector<std::uint8_t> encode(int rate, int channels, double seconds, int kbps) {
        const std::string stem = "sine_" + std::to_string(rate) + "_" + std::to_string(channels) +
                                 "_" + std::to_string(static_cast<int>(seconds * 1000)) + "ms";
        const auto wav = scratchDirectory() / (stem + ".wav");
        const auto mp2 = scratchDirectory() / (stem + ".mp2");
        writeSine(wav, rate, channels, seconds);
        // The paths are quoted because the scratch directory may contain blanks. Output is thrown
        // away, as only the exit status and the written file matter.
        const std::string command = "twolame --quiet -b " + std::to_string(kbps) + " '" +
                                    wav.string() + "' '" + mp2.string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return {};
        return test::readFile(mp2);
    }

    static void writeSine(const std::filesystem::path& path, int rate, int channels, double seconds) {
        const int frames = static_cast<int>(rate * seconds);
        std::vector<std::int16_t> samples;
        for (int i = 0; i < frames; ++i) {
            // A 440 Hz tone with a peak of 8000, about a quarter of the 16-bit range, so the
            // encoder has headroom.
            const auto value = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
            // Channels are interleaved, so a stereo frame is the same value twice.
            for (int c = 0; c < channels; ++c) samples.push_back(value);
        }
        test::writeFile(path, test::wavFile(samples, rate, channels));
    }
};

TEST_F(EncodedClipTest, WaveFormatOfMonoAndStereoClips) {
    struct Case {
        int rate, channels, kbps;
        std::uint16_t blockAlign;
        std::uint32_t bytesPerSecond;
    };
    // With 16-bit samples a block is 2 bytes per channel, and the byte rate is the sample rate
    // times the block: 22050 * 2 = 44100 and 44100 * 4 = 176400.
    for (const Case& c : {Case{22050, 1, 64, 2, 44100}, Case{44100, 2, 192, 4, 176400}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
        if (!encoderInstalled()) GTEST_SKIP() << "twolame is not installed";
        const auto clip = encode(c.rate, c.channels, 1.0, c.kbps);
        ASSERT_FALSE(clip.empty()) << "twolame failed";
        ClipSource source;
        std::int32_t length = 0;
        const auto format = source.openClip(clip.data(), static_cast<std::int32_t>(clip.size()), length);
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->formatTag, 1);
        EXPECT_EQ(format->channels, c.channels);
        EXPECT_EQ(format->samplesPerSec, static_cast<std::uint32_t>(c.rate));
        EXPECT_EQ(format->blockAlign, c.blockAlign);
        EXPECT_EQ(format->avgBytesPerSec, c.bytesPerSecond);
        EXPECT_EQ(format->bitsPerSample, 16);
        // About one second of PCM, in whole blocks of 1152 samples.
        EXPECT_GT(length, static_cast<std::int32_t>(c.bytesPerSecond * 9 / 10));
        // The bounds are a tenth below and a fifth above one second, 158760 to 211680 bytes for
        // the stereo clip, because whole blocks and encoder padding keep the length from being
        // exact.
        EXPECT_LT(length, static_cast<std::int32_t>(c.bytesPerSecond * 12 / 10));
    }
}

TEST_F(EncodedClipTest, TaggedClipPlaysFromTheFirstByteAfterItsTags) {
    if (!encoderInstalled()) GTEST_SKIP() << "twolame is not installed";
    const auto clip = encode(44100, 2, 0.5, 192);
    ASSERT_FALSE(clip.empty()) << "twolame failed";
    // The two tags put 30 + 138 = 168 bytes before the audio.
    const auto tagged = joined({id3Tag(0, 0, 0, 20, 20), id3Tag(0, 0, 1, 0, 128), clip});
    // 0x7F in the second size byte claims 127 * 16384 = 2080768 bytes, far more than half a second
    // at 192 kbit/s, which is about 12000.
    const auto runaway = joined({id3Tag(0, 0x7F, 0, 0, 0), clip});

    ClipSource plain;
    std::int32_t plainLength = 0;
    ASSERT_NE(plain.openClip(clip.data(), static_cast<std::int32_t>(clip.size()), plainLength), nullptr);
    std::vector<std::uint8_t> expected(static_cast<std::size_t>(plainLength));
    // The untagged clip is the reference. Fewer bytes than the announced length may arrive, but
    // both buffers start zeroed, so comparing them whole still works.
    const int expectedBytes = plain.readPcm(expected.data(), plainLength);

    ClipSource source;
    std::int32_t length = 0;
    ASSERT_NE(source.openClip(tagged.data(), static_cast<std::int32_t>(tagged.size()), length), nullptr);
    EXPECT_EQ(length, plainLength);
    std::vector<std::uint8_t> pcm(static_cast<std::size_t>(length));
    ASSERT_EQ(source.readPcm(pcm.data(), length), expectedBytes);
    EXPECT_EQ(pcm, expected);

    // A tag size that runs past the clip leaves nothing to play.
    EXPECT_EQ(source.openClip(runaway.data(), static_cast<std::int32_t>(runaway.size()), length), nullptr);
    // The same source and variable held a playable clip just before, so the 0 shows that a failed
    // open overwrites the old length.
    EXPECT_EQ(length, 0);
}

TEST_F(EncodedClipTest, ClipPlaysOutThroughTheDevice) {
    if (!encoderInstalled()) GTEST_SKIP() << "twolame is not installed";
    const auto clip = encode(44100, 2, 4.0, 192);
    ASSERT_FALSE(clip.empty()) << "twolame failed";

    // Stands in for the main window: each finished buffer arrives as a command with its header in
    // lParam and goes back to the player, which answers whether the clip has ended.
    struct Harness final : WindowProcedure {
        explicit Harness(Platform& platform) : player(platform) {}
        WindowResult windowProc(const WindowEvent& event) override {
            if (event.message == WindowMessage::Command && event.wParam == CmdBufferDone) {
                if (player.onBufferDone(reinterpret_cast<WaveHeader*>(event.lParam)) ==
                    BufferResult::clipEnded) {
                    ++ends;
                }
            }
            return WindowResult::Handled;
        }
        WavePlayer player;
        int ends = 0;
    };
    fake::FakePlatform platform;
    Harness harness(platform);
    // Comes before play, so that the harness is in place to receive the buffer messages.
    platform.registerMainWindowClass({"test", nullptr, &harness});
    std::int32_t length = 0;
    // A second decoder on the same clip, opened now for the estimated length and drained at the
    // end to count the PCM the player should have written.
    ClipSource probe;
    ASSERT_NE(probe.openClip(clip.data(), static_cast<std::int32_t>(clip.size()), length), nullptr);
    harness.player.play(clip.data(), static_cast<std::int32_t>(clip.size()), 0);
    ASSERT_TRUE(harness.player.clipPlaying());
    // Runs the fake clock past the end of the four-second clip. The end must then have been
    // reported exactly once.
    platform.advance(5000);
    EXPECT_EQ(harness.ends, 1);
    EXPECT_FALSE(harness.player.clipPlaying());
    std::int64_t written = 0;
    for (std::uint32_t bytes : platform.writtenLengths) written += bytes;
    // The whole of the decoder's PCM plays, not only the estimated length.
    std::int64_t decoded = 0;
    std::vector<std::uint8_t> chunk(65536);
    // Reads until the decoder returns 0 or less, since the announced length is only a lower bound
    // for what it delivers.
    for (int got = 0; (got = probe.readPcm(chunk.data(), 65536)) > 0;) decoded += got;
    EXPECT_GE(decoded, length);
    EXPECT_EQ(written, decoded);
}

}  // namespace
}  // namespace slideshow::testing
