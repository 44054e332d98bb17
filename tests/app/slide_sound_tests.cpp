// The slide sound rules: synchronised and free presentation, device refusals in the show.
#include "app_test_support.h"

namespace slideshow::testing {
namespace {

using fake::WaveCall;

class SlideSoundTest : public AppTest {
protected:
    // Slides with the given clips (empty: none), captions "caption i".
    int startWithClips(std::vector<std::vector<std::uint8_t>> clips, int delayTicks,
                       int synchronize) {
        PackageContents contents = contentsOf(static_cast<int>(clips.size()), delayTicks, synchronize);
        for (std::size_t i = 0; i < clips.size(); ++i) contents.slides[i].sound = std::move(clips[i]);
        return start(contents);
    }
    void stopShow() { platform.click(playStopButtonId); }
    int resets() const {
        return static_cast<int>(std::count(platform.waveCalls.begin(), platform.waveCalls.end(),
                                           WaveCall::Reset));
    }
};

TEST_F(SlideSoundTest, SynchronisedSlideWaitsForItsClip) {
    // A clip of 4.95 s and a delay of 1 s: the slide stays until the first tick after the
    // clip's last buffer has come back, at 5.0 s.
    ASSERT_EQ(startWithClips({secondsClip(0, 4.95), secondsClip(1, 0.5), {}}, 10, 1), 1);
    EXPECT_EQ(openedClips, (std::vector<int>{0}));
    ticks(49);
    EXPECT_EQ(show().currentIndex(), 0);
    EXPECT_TRUE(show().player().clipPlaying());
    EXPECT_LT(show().countdown(), 0);
    ticks(1);
    EXPECT_EQ(show().currentIndex(), 1);
    EXPECT_EQ(openedClips, (std::vector<int>{0, 1}));
    EXPECT_EQ(show().countdown(), 10);
}

TEST_F(SlideSoundTest, SynchronisedSlideWaitsForTheRealEndOfItsClip) {
    // The decoder estimates 1 s but delivers 4.95 s (a VBR clip without a Xing frame): the
    // slide waits for the sound, not for the estimate.
    const int realBytes = static_cast<int>(4.95 * 44100) * 4;
    ASSERT_EQ(startWithClips({describedClip(0, 44100 * 4, 44100, 2, realBytes), {}}, 10, 1), 1);
    ticks(49);
    EXPECT_EQ(show().currentIndex(), 0);
    EXPECT_TRUE(show().player().clipPlaying());
    ticks(1);
    EXPECT_EQ(show().currentIndex(), 1);
}

TEST_F(SlideSoundTest, SynchronisedClipShorterThanTheDelay) {
    ASSERT_EQ(startWithClips({secondsClip(0, 0.3), {}}, 10, 1), 1);
    ticks(4);
    EXPECT_FALSE(show().player().clipPlaying());
    EXPECT_EQ(platform.device, nullptr);  // nothing plays in the rest of the delay
    ticks(6);
    EXPECT_EQ(show().currentIndex(), 0);
    ticks(1);
    EXPECT_EQ(show().currentIndex(), 1);
    EXPECT_EQ(openedClips, (std::vector<int>{0}));
}

TEST_F(SlideSoundTest, SynchronisedNextButtonCutsTheClipOff) {
    ASSERT_EQ(startWithClips({secondsClip(0, 5), secondsClip(1, 5), secondsClip(2, 5)}, 10, 1), 1);
    stopShow();
    ticks(3);
    platform.click(nextButtonId);
    EXPECT_EQ(show().currentIndex(), 1);
    EXPECT_EQ(resets(), 1);
    EXPECT_EQ(openedClips, (std::vector<int>{0, 1}));
    EXPECT_EQ(show().player().slideIndex(), 1);
    // Pressed again at once: the late notices of both cut-off clips disturb nothing.
    platform.click(nextButtonId);
    EXPECT_EQ(show().currentIndex(), 2);
    ticks(60);
    EXPECT_EQ(platform.doubleWrites, 0);
    EXPECT_EQ(platform.closesWithQueue, 0);
    EXPECT_FALSE(show().player().clipPlaying());  // clip 2 played out in full
    EXPECT_EQ(openedClips, (std::vector<int>{0, 1, 2}));
}

TEST_F(SlideSoundTest, AnyNonZeroSynchronizeFlagIsSynchronised) {
    // A package flag of 2: the end of clip 0 starts no other clip while slide 0 is on screen,
    // so the automatic change is not held up; clip 1 starts with its slide.
    ASSERT_EQ(startWithClips({secondsClip(0, 0.3), secondsClip(1, 3)}, 10, 2), 1);
    ticks(5);
    EXPECT_FALSE(show().player().clipPlaying());
    EXPECT_EQ(openedClips, (std::vector<int>{0}));
    ticks(6);
    EXPECT_EQ(show().currentIndex(), 1);
    EXPECT_EQ(openedClips, (std::vector<int>{0, 1}));
}

TEST_F(SlideSoundTest, FreeClipsFormTheirOwnTrack) {
    // Slides 0 and 2 have clips, slide 1 has none; slides change every 1.1 s.
    ASSERT_EQ(startWithClips({secondsClip(0, 1.5), {}, secondsClip(2, 2.0)}, 10, 0), 1);
    EXPECT_EQ(openedClips, (std::vector<int>{0}));
    ticks(11);
    EXPECT_EQ(show().currentIndex(), 1);
    ticks(5);  // clip 0 ends at 1.5 s while slide 1 is on screen: clip 2 follows
    EXPECT_EQ(openedClips, (std::vector<int>{0, 2}));
    EXPECT_EQ(show().player().slideIndex(), 2);
    ticks(6);  // slide 2 at 2.2 s: its clip already plays and is not started again
    EXPECT_EQ(show().currentIndex(), 2);
    EXPECT_EQ(openedClips, (std::vector<int>{0, 2}));
    ticks(14);  // clip 2 ends at 3.5 s: clip 0 again
    EXPECT_EQ(openedClips, (std::vector<int>{0, 2, 0}));
}

TEST_F(SlideSoundTest, FreeSingleClipRepeats) {
    ASSERT_EQ(startWithClips({{}, secondsClip(1, 0.5), {}}, 100, 0), 1);
    EXPECT_TRUE(openedClips.empty());  // slide 0 has none
    stopShow();
    platform.click(nextButtonId);
    ticks(16);
    EXPECT_EQ(openedClips, (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(SlideSoundTest, FreeChangeNeverCutsTheClipOff) {
    ASSERT_EQ(startWithClips({secondsClip(0, 5), secondsClip(1, 1)}, 10, 0), 1);
    stopShow();
    platform.click(nextButtonId);
    platform.click(previousButtonId);
    EXPECT_EQ(resets(), 0);
    EXPECT_EQ(openedClips, (std::vector<int>{0}));
    EXPECT_TRUE(show().player().clipPlaying());
}

TEST_F(SlideSoundTest, FreeSearchPassesOverClipsThatDoNotPlay) {
    // Slide 1's clip yields no PCM and slide 2's is not a clip at all.
    ASSERT_EQ(startWithClips({secondsClip(0, 0.2), describedClip(1, 0), {1, 2, 3}, secondsClip(3, 0.2)},
                             100, 0),
              1);
    ticks(3);
    EXPECT_EQ(openedClips, (std::vector<int>{0, 1, -1, 3}));
    EXPECT_TRUE(show().player().clipPlaying());
}

TEST_F(SlideSoundTest, DeviceBusyAnsweredYesSwitchesSoundOff) {
    ASSERT_EQ(startWithClips({secondsClip(0, 0.2), secondsClip(1, 0.2), secondsClip(2, 0.2)}, 100, 0), 1);
    platform.openResults = {WaveOpenResult::Busy};
    platform.yesNoAnswers = {true};
    ticks(3);  // clip 0 ends; the search tries clip 1, the device is busy, Yes
    EXPECT_FALSE(show().soundEnabled());
    EXPECT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(openedClips, (std::vector<int>{0, 1}));  // no further slide is tried
    stopShow();
    platform.click(nextButtonId);
    platform.click(nextButtonId);
    EXPECT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(openedClips, (std::vector<int>{0, 1}));
}

TEST_F(SlideSoundTest, DeviceBusyAnsweredNoAsksAgainNextTime) {
    platform.openResults = {WaveOpenResult::Busy, WaveOpenResult::Busy};
    ASSERT_EQ(startWithClips({secondsClip(0, 1), secondsClip(1, 1)}, 10, 1), 1);
    EXPECT_EQ(platform.questions.size(), 1u);
    EXPECT_TRUE(show().soundEnabled());
    ticks(11);
    EXPECT_EQ(show().currentIndex(), 1);
    EXPECT_EQ(platform.questions.size(), 2u);
    ticks(11);
    EXPECT_TRUE(show().player().clipPlaying());  // the device is free now
    EXPECT_EQ(platform.questions.size(), 2u);
}

TEST_F(SlideSoundTest, WithoutASoundDeviceSynchronisedSlidesGoByTheDelayAndItIsSaidOnce) {
    platform.openResults = {WaveOpenResult::Failed, WaveOpenResult::Failed,
                            WaveOpenResult::Failed};
    ASSERT_EQ(startWithClips({secondsClip(0, 5), secondsClip(1, 5), secondsClip(2, 5)}, 10, 1),
              1);
    EXPECT_FALSE(show().player().clipPlaying());
    ticks(11);
    EXPECT_EQ(show().currentIndex(), 1);
    ticks(11);
    EXPECT_EQ(show().currentIndex(), 2);
    EXPECT_EQ(platform.soundNotices.size(), 1u);
    EXPECT_TRUE(platform.questions.empty());
}

}  // namespace
}  // namespace slideshow::testing
