// The wave player on its own: buffer accounting, stopping, late notices, refusals.
#include "app_test_support.h"
#include "sound/sound_commands.h"
#include "sound/wave_player.h"

namespace slideshow::testing {
namespace {

using fake::WaveCall;

// Receives the main window's commands in place of the shell: hands CmdBufferDone to the
// player and records what it answers.
class PlayerHarness final : public WindowProcedure {
public:
    // The source notes the clips it opens in `opened`, which belongs to the fixture and so has to
    // outlive the player that owns the source.
    explicit PlayerHarness(Platform& platform, std::vector<int>& opened)
        : player(platform, std::make_unique<DescribedPcmSource>(opened)) {}

    WindowResult windowProc(const WindowEvent& event) override {
        // The notice carries the address of the returned header as an integer, which is cast back
        // before the player compares it with its own.
        if (event.message == WindowMessage::Command && event.wParam == CmdBufferDone) {
            const bool ended = player.onBufferDone(reinterpret_cast<WaveHeader*>(event.lParam)) ==
                               BufferResult::clipEnded;
            // Each notice leaves an entry, even one the player ignores, so the length of `results`
            // is the number of notices handled.
            results.push_back(ended ? 1 : 0);
            if (ended) ++clipEnds;
        } else if (event.message == WindowMessage::Command && event.wParam == CmdSoundOff) {
            ++soundOffs;
        }
        return WindowResult::Handled;
    }

    WavePlayer player;
    std::vector<int> results;  // per notice, 1: the clip ended
    int clipEnds = 0;
    int soundOffs = 0;
};

class WavePlayerTest : public ::testing::Test {
protected:
    // The fake platform delivers window messages to the harness from here on; without this no
    // buffer notice would reach the player.
    WavePlayerTest() { platform.registerMainWindowClass({"test", nullptr, &harness}); }

    void play(const std::vector<std::uint8_t>& clip, int slide = 0) {
        harness.player.play(clip.data(), static_cast<std::int32_t>(clip.size()), slide);
    }
    // Counts since the start of the test or since it last cleared waveCalls.
    int count(WaveCall call) const {
        return static_cast<int>(std::count(platform.waveCalls.begin(), platform.waveCalls.end(), call));
    }
    // Runs the clock until the player has no device, at most the given time.
    void playOut(int milliseconds = 60000) {
        // Small steps let the loop stop soon after the clip ends; the limit keeps a player that
        // never closes its device from hanging the test.
        for (int t = 0; t < milliseconds && platform.device != nullptr; t += 10) platform.advance(10);
    }

    // The order of these members matters: the harness takes references to the platform and to
    // `opened`, so both are built before it and destroyed after it.
    fake::FakePlatform platform;
    std::vector<int> opened;
    PlayerHarness harness{platform, opened};
    WavePlayer& player = harness.player;
};

TEST_F(WavePlayerTest, SevenBuffersOfPcm) {
    const auto clip = describedClip(1, 7 * 65536);
    play(clip);
    EXPECT_TRUE(player.clipPlaying());
    // Six buffers are the most the player queues, so of seven buffers' worth one stays behind in
    // remainingBytes.
    EXPECT_EQ(player.queuedCount(), 6);
    EXPECT_EQ(platform.writtenLengths, std::vector<std::uint32_t>(6, 65536));
    EXPECT_EQ(player.remainingBytes(), 65536);

    // 65,536 bytes of 44.1 kHz stereo last 371.5 ms: the first return carries the last buffer.
    platform.advance(372);
    EXPECT_EQ(harness.results, (std::vector<int>{0}));
    EXPECT_EQ(platform.writtenLengths.size(), 7u);
    EXPECT_EQ(platform.writtenLengths.back(), 65536u);
    EXPECT_EQ(player.remainingBytes(), 0);
    EXPECT_EQ(player.queuedCount(), 6);

    // The next five come back and stay unsent; the seventh return ends the clip.
    platform.advance(5 * 372);
    EXPECT_EQ(harness.results, (std::vector<int>{0, 0, 0, 0, 0, 0}));
    // Seven buffers were sent and six have come back, so only the last one is still playing.
    EXPECT_EQ(player.queuedCount(), 1);
    EXPECT_EQ(platform.writtenLengths.size(), 7u);
    platform.advance(372);
    EXPECT_EQ(harness.results, (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_FALSE(player.clipPlaying());
    EXPECT_EQ(platform.device, nullptr);
    // Seven writes but six headers: the one returned first carried the seventh buffer, so each
    // header is unprepared once.
    EXPECT_EQ(count(WaveCall::Unprepare), 6);
    EXPECT_EQ(platform.closesWithQueue, 0);
}

TEST_F(WavePlayerTest, ShortClipIsQueuedWholeAndShortReadsEndIt) {
    struct Case {
        const char* name;
        // `length` is what the clip claims and `deliver` what the decoder really gives, with -1
        // where the two agree. The written sizes follow the decoder: a claim of 1000 still plays
        // 65536 + 65536 + 8 bytes.
        int length, deliver;
        std::vector<std::uint32_t> written;
    };
    const std::vector<Case> cases{
        {"fits in two buffers", 65536 + 1000, -1, {65536, 1000}},
        {"the decoder delivers less", 3 * 65536, 65536 + 4, {65536, 4}},
        // An estimated length stops nothing: the clip plays until the decoder runs dry.
        {"the decoder delivers more", 1000, 2 * 65536 + 8, {65536, 65536, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The platform and the harness serve all cases, so what the previous clip left is cleared
        // first.
        platform.writtenLengths.clear();
        harness.clipEnds = 0;
        play(describedClip(1, c.length, 44100, 2, c.deliver));
        EXPECT_EQ(platform.writtenLengths, c.written);
        playOut();
        EXPECT_EQ(harness.clipEnds, 1);
        EXPECT_FALSE(player.clipPlaying());
    }
}

TEST_F(WavePlayerTest, ClipWithoutPcmEndsAtOnce) {
    // The first clip claims no bytes; the second claims 65536 but its decoder delivers none.
    // Neither may reach the device as a write.
    for (const auto& clip : {describedClip(1, 0), describedClip(2, 65536, 44100, 2, 0)}) {
        play(clip);
        EXPECT_FALSE(player.clipPlaying());
        EXPECT_EQ(platform.device, nullptr);
        EXPECT_EQ(count(WaveCall::Write), 0);
    }
    // Whether the device is opened at all is left to the player, but each opening must be matched
    // by a close.
    EXPECT_EQ(count(WaveCall::Open), count(WaveCall::Close));
}

TEST_F(WavePlayerTest, StopOnlyIfIdleIsRefusedWhilePlaying) {
    EXPECT_EQ(player.stop(true), StopResult::stopped);  // nothing to stop
    play(describedClip(1, 10 * 65536));
    EXPECT_EQ(player.stop(true), StopResult::refused);
    EXPECT_TRUE(player.clipPlaying());
    EXPECT_EQ(player.queuedCount(), 6);
    // A refused stop must leave the device alone: no reset, and all six buffers still queued.
    EXPECT_EQ(count(WaveCall::Reset), 0);
    EXPECT_EQ(player.stop(false), StopResult::stopped);
    EXPECT_FALSE(player.clipPlaying());
    EXPECT_EQ(platform.device, nullptr);
    EXPECT_EQ(player.currentFormat(), nullptr);
}

TEST_F(WavePlayerTest, PlayCutsOffTheClipBeforeOpeningAgain) {
    play(describedClip(1, 10 * 65536), 4);
    // Forgets the calls of the first clip, so the list starts with the cutting off.
    platform.waveCalls.clear();
    play(describedClip(2, 10 * 65536), 5);
    const std::vector<WaveCall> cutOff{WaveCall::Reset,     WaveCall::Unprepare, WaveCall::Unprepare,
                                       WaveCall::Unprepare, WaveCall::Unprepare, WaveCall::Unprepare,
                                       WaveCall::Unprepare, WaveCall::Close,     WaveCall::Open};
    // Must stop the test if it fails, because the next line takes nine elements from the start of
    // the list.
    ASSERT_GE(platform.waveCalls.size(), cutOff.size());
    // The reset gives the six buffers back, then each is unprepared, and the device closes before
    // it opens again. The writes of the new clip come after these nine and are not compared.
    EXPECT_EQ(std::vector<WaveCall>(platform.waveCalls.begin(), platform.waveCalls.begin() + 9), cutOff);
    EXPECT_EQ(player.slideIndex(), 5);
    EXPECT_EQ(opened, (std::vector<int>{1, 2}));
}

TEST_F(WavePlayerTest, LateNoticesOfAnEarlierOpeningAreIgnored) {
    play(describedClip(1, 10 * 65536));
    // One buffer comes back and its notice waits in the queue; then the clip is cut off and
    // the next one starts before any of the six old notices is handled.
    platform.device->completeFirst();
    play(describedClip(2, 3 * 65536));
    EXPECT_EQ(player.queuedCount(), 3);
    platform.pump();
    // One notice from the buffer that finished and five from those cut off, all answered as not
    // ending a clip. Taking one for a notice of the new clip would lower its count of 3 or reuse a
    // header that is still queued.
    EXPECT_EQ(harness.results, std::vector<int>(6, 0));
    EXPECT_EQ(player.queuedCount(), 3);
    EXPECT_EQ(platform.doubleWrites, 0);

    playOut();
    EXPECT_EQ(harness.clipEnds, 1);
    EXPECT_EQ(platform.doubleWrites, 0);
    // Six buffers of the first clip and three of the second; a late notice that triggered a refill
    // would add a tenth.
    EXPECT_EQ(platform.writtenLengths.size(), 9u);

    // After a plain stop, its notices change nothing either.
    play(describedClip(3, 10 * 65536));
    player.stop(false);
    platform.pump();
    EXPECT_EQ(player.queuedCount(), 0);
    EXPECT_EQ(harness.clipEnds, 1);
    // A notice that names no header of the player is ignored.
    EXPECT_EQ(player.onBufferDone(nullptr), BufferResult::nothingEnded);
}

TEST_F(WavePlayerTest, DeviceRefusals) {
    struct Case {
        const char* name;
        WaveOpenResult result;
        std::deque<bool> answers;
        int questions, soundOffs;
        std::size_t notices;  // said so far: a missing device once a run, a busy one never
    };
    const std::vector<Case> cases{
        {"busy, Yes", WaveOpenResult::Busy, {true}, 1, 1, 0},
        {"busy, No", WaveOpenResult::Busy, {false}, 1, 0, 0},
        {"failed", WaveOpenResult::Failed, {}, 0, 0, 1},
        {"failed again", WaveOpenResult::Failed, {}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.questions.clear();
        harness.soundOffs = 0;
        platform.openResults = {c.result};
        platform.yesNoAnswers = c.answers;
        play(describedClip(1, 65536));
        EXPECT_FALSE(player.clipPlaying());
        EXPECT_EQ(platform.device, nullptr);
        EXPECT_EQ(static_cast<int>(platform.questions.size()), c.questions);
        EXPECT_EQ(harness.soundOffs, c.soundOffs);
        EXPECT_EQ(platform.soundNotices.size(), c.notices);
        for (const std::string& notice : platform.soundNotices) {
            EXPECT_EQ(notice, "no sound device; the show goes on without sound");
        }
        for (const auto& [text, caption] : platform.questions) {
            EXPECT_EQ(text, "Sound device is occupy.\n\n  Disable sound?");
            EXPECT_EQ(caption, "Eror");
        }
    }
}

TEST_F(WavePlayerTest, WaveFormatFollowsTheClip) {
    struct Case {
        int rate, channels;
        // Samples are 16 bits, so a block is 2 bytes per channel and the byte rate is rate times
        // block: 22050 * 2 = 44100 for mono, 44100 * 4 = 176400 for stereo.
        std::uint16_t blockAlign;
        std::uint32_t bytesPerSecond;
    };
    for (const Case& c : {Case{22050, 1, 2, 44100}, Case{44100, 2, 4, 176400}}) {
        play(describedClip(1, 65536, c.rate, c.channels));
        ASSERT_FALSE(platform.openedFormats.empty());
        // The list grows with each opening, so the last entry belongs to the clip just started;
        // the assertion above keeps back() from being called on an empty list.
        const WaveFormat& format = platform.openedFormats.back();
        EXPECT_EQ(format.formatTag, 1);
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.samplesPerSec, static_cast<std::uint32_t>(c.rate));
        EXPECT_EQ(format.blockAlign, c.blockAlign);
        EXPECT_EQ(format.avgBytesPerSec, c.bytesPerSecond);
        EXPECT_EQ(format.bitsPerSample, 16);
        EXPECT_EQ(format.cbSize, 0);
    }
}

}  // namespace
}  // namespace slideshow::testing
