// Navigation, the countdown, the play/stop button, commands and the icon animation.
#include <algorithm>

#include "app_test_support.h"

namespace slideshow::testing {
namespace {

class NavigationTest : public AppTest {
protected:
    // The click toggles, so this may only be called while the show plays.
    void stopShow() {
        platform.click(playStopButtonId);
        ASSERT_FALSE(show().playing());
    }
    // Tells the button's look by its resource: 107 while the show plays, 108 while it is stopped.
    // The result of the cast is used unchecked, so call it only after start has given the button
    // its image.
    int playStopImageId() {
        const auto* image =
            dynamic_cast<const fake::FakeImage*>(platform.controlImage(playStopButtonId));
        return image->resourceId;
    }
};

TEST_F(NavigationTest, ButtonsWrapAroundBothWays) {
    ASSERT_EQ(start(contentsOf(3)), 1);
    stopShow();
    // Each number is the slide reached from the step before, starting at 0. The first step wraps
    // backwards to 2 and the fourth wraps forwards to 0.
    const std::vector<std::pair<int, int>> steps{{previousButtonId, 2}, {previousButtonId, 1},
                                                 {nextButtonId, 2},     {nextButtonId, 0},
                                                 {nextButtonId, 1}};
    for (const auto& [button, expected] : steps) {
        platform.click(button);
        EXPECT_EQ(show().currentIndex(), expected) << "after button " << button;
        EXPECT_EQ(caption(), "caption " + std::to_string(expected));
    }
}

TEST_F(NavigationTest, OneSlideShowNeverChanges) {
    ASSERT_EQ(start(contentsOf(1)), 1);
    const int bitmaps = platform.bitmapsCreated;
    ticks(40);
    stopShow();
    platform.click(nextButtonId);
    platform.click(previousButtonId);
    EXPECT_EQ(show().currentIndex(), 0);
    // With no other slide to go to, the countdown isn't restarted when its delay of 10 runs out
    // and falls below zero.
    EXPECT_LT(show().countdown(), 0);
    EXPECT_EQ(platform.bitmapsCreated, bitmaps);  // asking for the slide on screen builds nothing
}

// The tick that finds the countdown at 0 makes the change, so a delay of 10 lasts 11 ticks: ten
// bring it from 10 to 0 and the next one shows the following slide and sets it back to 10.
TEST_F(NavigationTest, SlideChangesOnTheEleventhFocusedTick) {
    ASSERT_EQ(start(contentsOf(3, 10)), 1);
    ticks(10);
    EXPECT_EQ(show().currentIndex(), 0);
    EXPECT_EQ(show().countdown(), 0);
    ticks(1);
    EXPECT_EQ(show().currentIndex(), 1);
    EXPECT_EQ(show().countdown(), 10);
    ticks(11);
    EXPECT_EQ(show().currentIndex(), 2);
    ticks(11);
    EXPECT_EQ(show().currentIndex(), 0);
}

// Seven ticks leave 3 of the 10. The next button sets the count back to 10 even though the show is
// stopped, so after playing resumes a full 11 ticks pass before slide 2.
TEST_F(NavigationTest, ManualChangesRestartTheCountdown) {
    ASSERT_EQ(start(contentsOf(3, 10)), 1);
    ticks(7);
    stopShow();
    ticks(5);
    EXPECT_EQ(show().countdown(), 3);  // frozen while stopped
    platform.click(nextButtonId);
    EXPECT_EQ(show().currentIndex(), 1);
    EXPECT_EQ(show().countdown(), 10);
    platform.click(playStopButtonId);  // playing again
    ticks(10);
    EXPECT_EQ(show().currentIndex(), 1);
    ticks(1);
    EXPECT_EQ(show().currentIndex(), 2);
}

// Four ticks leave 6, and that value has to survive 50 ticks without focus, 50 with the dialog
// open and 50 while stopped. The last 7 ticks prove that counting then goes on from 6.
TEST_F(NavigationTest, CountdownRunsOnlyWhileFocusedPlayingAndNoDialog) {
    ASSERT_EQ(start(contentsOf(2, 10)), 1);
    ticks(4);
    ASSERT_EQ(show().countdown(), 6);

    platform.deactivate();
    ticks(50);
    EXPECT_EQ(show().countdown(), 6);
    // The 4 ticks before and the 50 without focus make 54, and one change per 6 ticks gives 9.
    EXPECT_EQ(platform.iconChanges.size(), 9u);  // the icon keeps alternating
    platform.activate();

    // The ticks run inside the script, while the dialog is still open.
    runDialog([&](fake::FakeDialog& dialog) {
        ticks(50);
        dialog.pressCancel();
    });
    EXPECT_EQ(show().countdown(), 6);

    stopShow();
    ticks(50);
    EXPECT_EQ(show().countdown(), 6);
    platform.click(playStopButtonId);
    ticks(6);
    EXPECT_EQ(show().currentIndex(), 0);
    ticks(1);
    EXPECT_EQ(show().currentIndex(), 1);
}

// Stopping swaps the placeholder for the previous and next buttons, and playing swaps them back.
// The three ticks at the start leave 7, so the countdown check at the end shows that stopping and
// playing again doesn't restart it.
TEST_F(NavigationTest, PlayStopButtonHasTwoLooks) {
    ASSERT_EQ(start(contentsOf(2)), 1);
    ticks(3);
    EXPECT_EQ(playStopImageId(), 107);

    platform.click(playStopButtonId);
    EXPECT_EQ(playStopImageId(), 108);
    EXPECT_FALSE(show().playing());
    EXPECT_TRUE(control(previousButtonId).visible);
    EXPECT_TRUE(control(nextButtonId).visible);
    EXPECT_FALSE(control(navigationPlaceholderId).visible);

    platform.click(playStopButtonId);
    EXPECT_EQ(playStopImageId(), 107);
    EXPECT_TRUE(show().playing());
    EXPECT_FALSE(control(previousButtonId).visible);
    EXPECT_FALSE(control(nextButtonId).visible);
    EXPECT_TRUE(control(navigationPlaceholderId).visible);
    EXPECT_EQ(show().countdown(), 7);
    EXPECT_EQ(platform.focus, fake::FakePlatform::Focus::MainWindow);
}

// Merely inverting the flag would fail both halves: false would turn into true while the button
// still shows 107, and the other way round after the second setPlaying.
TEST_F(NavigationTest, PlayStopStateIsReadFromTheButtonsImage) {
    ASSERT_EQ(start(contentsOf(2)), 1);
    show().setPlaying(false);  // the flag disagrees with the look: the look decides
    platform.click(playStopButtonId);
    EXPECT_EQ(playStopImageId(), 108);
    EXPECT_FALSE(show().playing());
    show().setPlaying(true);
    platform.click(playStopButtonId);
    EXPECT_EQ(playStopImageId(), 107);
    EXPECT_TRUE(show().playing());
}

TEST_F(NavigationTest, OtherCommandsAndKeysDoNothing) {
    ASSERT_EQ(start(contentsOf(3)), 1);
    stopShow();
    // Moves the focus away first, so that a command or key that wrongly took it back for the main
    // window would show in the last check.
    platform.deactivate();
    // The low word is the control's id and the high word the notification code, which is 0 for a
    // click. So 4, the next button's id, must do nothing when it arrives with a code of 1.
    const std::vector<std::uintptr_t> commands{8, 1, 0, 4 | (1u << 16), 2 | (5u << 16)};
    for (std::uintptr_t command : commands) {
        EXPECT_EQ(app->mainWindowProc({WindowMessage::Command, command, 0}), WindowResult::Handled);
    }
    for (std::uintptr_t key : {KeyCode::Escape, KeyCode::Up, KeyCode::Down, KeyCode::letter('A'),
                               std::uintptr_t{0}}) {
        EXPECT_EQ(app->mainWindowProc({WindowMessage::KeyDown, key, 0}), WindowResult::Handled);
    }
    EXPECT_EQ(platform.dialogsRun, 0);
    EXPECT_EQ(show().currentIndex(), 0);
    EXPECT_FALSE(show().playing());
    EXPECT_EQ(platform.focus, fake::FakePlatform::Focus::Elsewhere);  // no focus step
}

TEST_F(NavigationTest, KeysWorkAsTheButtonsWhetherPlayingOrNot) {
    ASSERT_EQ(start(contentsOf(4, 10)), 1);
    struct Step {
        std::uintptr_t key;
        int index;
    };
    // The steps continue from one another in a show of four, starting at slide 0: the second Left
    // goes from 0 round to 3, and the Right after it back to 0.
    const std::vector<Step> playing{{KeyCode::Right, 1}, {KeyCode::PageDown, 2}, {KeyCode::Left, 1},
                                    {KeyCode::PageUp, 0},  {KeyCode::Left, 3},     {KeyCode::Right, 0},
                                    {KeyCode::End, 3},     {KeyCode::Home, 0}};
    for (const Step& step : playing) {
        // Brings the countdown down to 6, so that a restart to 10 can be told from a countdown
        // that was left alone.
        ticks(4);
        EXPECT_EQ(platform.pressKey(step.key), WindowResult::Handled);
        EXPECT_EQ(show().currentIndex(), step.index) << "key " << step.key;
        EXPECT_EQ(show().countdown(), 10) << "key " << step.key;  // a manual change restarts it
        EXPECT_EQ(caption(), "caption " + std::to_string(step.index));
    }
    EXPECT_TRUE(show().playing());

    // Space and Return both act as the play/stop button: here the first stops the show and the
    // second starts it again.
    platform.pressKey(KeyCode::Space);
    EXPECT_FALSE(show().playing());
    EXPECT_EQ(playStopImageId(), 108);
    EXPECT_TRUE(control(previousButtonId).visible);
    platform.pressKey(KeyCode::Right);
    EXPECT_EQ(show().currentIndex(), 1);
    platform.pressKey(KeyCode::End);
    EXPECT_EQ(show().currentIndex(), 3);
    platform.pressKey(KeyCode::Return);
    EXPECT_TRUE(show().playing());
    EXPECT_EQ(playStopImageId(), 107);
    EXPECT_FALSE(control(previousButtonId).visible);
    EXPECT_EQ(platform.focus, fake::FakePlatform::Focus::MainWindow);

    int opened = 0;
    // Set directly instead of through runDialog, which would click the settings button; here the S
    // key has to open the dialog.
    platform.dialogScript = [&](fake::FakeDialog& dialog) {
        ++opened;
        dialog.pressCancel();
    };
    platform.pressKey(KeyCode::letter('S'));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(platform.focus, fake::FakePlatform::Focus::MainWindow);
    platform.pressKey(KeyCode::Escape);  // nothing, in the main window
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(show().currentIndex(), 3);
    EXPECT_TRUE(show().playing());
}

// An empty show has no current slide, so the index stays -1 and Home and End have nothing to go
// to.
TEST_F(NavigationTest, KeysInAnEmptyShowChangeNothing) {
    ASSERT_EQ(start(contentsOf(0)), 1);
    for (std::uintptr_t key : {KeyCode::Right, KeyCode::Left, KeyCode::Home, KeyCode::End}) {
        platform.pressKey(key);
        EXPECT_EQ(show().currentIndex(), -1) << "key " << key;
    }
    EXPECT_EQ(platform.bitmapsCreated, 0);
}

// Changes fall on ticks 6, 12 and 18 and alternate between icons 106 and 115, for the small and
// the large icon alike.
TEST_F(NavigationTest, IconChangesEverySixthTick) {
    ASSERT_EQ(start(contentsOf(2)), 1);
    ticks(5);
    EXPECT_TRUE(platform.iconChanges.empty());
    ticks(1);
    EXPECT_EQ(platform.iconChanges, (std::vector<int>{106}));
    ticks(6);
    EXPECT_EQ(platform.iconChanges, (std::vector<int>{106, 115}));
    ticks(6);
    EXPECT_EQ(platform.iconChanges, (std::vector<int>{106, 115, 106}));
    EXPECT_EQ(platform.smallIcon, platform.largeIcon);
}

// A picture the library rejects in its header, and one of no bytes at all.
const std::vector<std::uint8_t> brokenPicture{0xFF, 0xD8, 0x00, 0x01};

// Four slides with clips 0 to 3 (shorter than the delay), of which the slides at bad have
// pictures that don't decode.
PackageContents showWithBadPictures(const std::vector<int>& bad, int synchronize = 1) {
    // A delay of 2 changes the slide at the third tick. The clips last 0.1 s, one tick, so waiting
    // for them doesn't hold a change back.
    PackageContents contents = contentsOf(4, 2, synchronize);
    for (int i = 0; i < 4; ++i) contents.slides[std::size_t(i)].sound = secondsClip(i, 0.1);
    // Slide 2 gets the empty picture and the others the broken header, so the cases cover both
    // ways to fail. Bad slides keep their clips, which would show up in openedClips if one were
    // played.
    for (const int i : bad) contents.slides[std::size_t(i)].picture = i == 2 ? std::vector<std::uint8_t>{} : brokenPicture;
    return contents;
}

struct BadPictureCase {
    const char* name;
    std::vector<int> bad;
    std::vector<int> automatic;  // the slides on screen, from the start, one per change
    std::vector<int> next;       // after the next button from the first slide shown
    std::vector<int> previous;   // after the previous button from there
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const BadPictureCase& c, std::ostream* out) { *out << c.name; }

class BadPictureTest : public NavigationTest, public ::testing::WithParamInterface<BadPictureCase> {};

// Runs one show through the countdown first, then stops it and walks it by buttons and keys. The
// expected lists therefore have to agree about which slides are passed over, whatever moves the
// show.
TEST_P(BadPictureTest, TheShowMovesPastSlidesWithoutAPicture) {
    const BadPictureCase& c = GetParam();
    ASSERT_EQ(start(showWithBadPictures(c.bad)), 1);
    std::vector<int> seen{show().currentIndex()};
    for (std::size_t i = 1; i < c.automatic.size(); ++i) {
        ticks(3);  // a delay of 2: the slide changes at the third tick
        // A change restarts the countdown; with one slide left to show it keeps falling.
        if (show().currentIndex() != seen.back()) {
            EXPECT_EQ(show().countdown(), 2) << "after change " << i;
        }
        seen.push_back(show().currentIndex());
    }
    EXPECT_EQ(seen, c.automatic);
    EXPECT_EQ(caption(), "caption " + std::to_string(seen.back()));
    // The clips of the slides passed over are never played.
    for (const int clip : openedClips) {
        // A clip's id is the index of its slide, so the list of bad slides can be searched for it
        // directly.
        EXPECT_EQ(std::count(c.bad.begin(), c.bad.end(), clip), 0) << "clip " << clip << " played";
    }

    // The previous and next buttons are visible only while the show is stopped.
    stopShow();
    // The loop below first clicks back to the first slide that shows, so that both walks start
    // from the same place.
    for (const auto* steps : {&c.next, &c.previous}) {
        while (show().currentIndex() != c.automatic.front()) platform.click(previousButtonId);
        std::vector<int> shown;
        for (std::size_t i = 0; i < steps->size(); ++i) {
            // 4 is the next button and 3 the previous one.
            platform.click(steps == &c.next ? 4 : 3);
            shown.push_back(show().currentIndex());
            EXPECT_EQ(caption(), "caption " + std::to_string(show().currentIndex()));
        }
        EXPECT_EQ(shown, *steps) << (steps == &c.next ? "next" : "previous");
    }
    // Home and End go to the first and last slides that show; the last is the one "previous"
    // reaches first from the first.
    platform.pressKey(KeyCode::End);
    EXPECT_EQ(show().currentIndex(), c.previous.front());
    platform.pressKey(KeyCode::Home);
    EXPECT_EQ(show().currentIndex(), c.automatic.front());
}

// In the "first" case slide 0 is bad, so the show opens on 1, runs 2, 3 and wraps to 1, and
// previous from 1 leads to 3. With only slide 1 good, all moves end on 1 again.
INSTANTIATE_TEST_SUITE_P(
    Navigation, BadPictureTest,
    ::testing::Values(BadPictureCase{"first", {0}, {1, 2, 3, 1, 2}, {2, 3, 1}, {3, 2, 1}},
                      BadPictureCase{"middle", {2}, {0, 1, 3, 0, 1}, {1, 3, 0}, {3, 1, 0}},
                      BadPictureCase{"last", {3}, {0, 1, 2, 0}, {1, 2, 0}, {2, 1, 0}},
                      BadPictureCase{"all but one", {0, 2, 3}, {1, 1, 1}, {1, 1}, {1, 1}}),
    [](const ::testing::TestParamInfo<BadPictureCase>& info) {
        // GoogleTest allows only letters, digits and underscores in such names, so "all but one"
        // becomes all_but_one.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Ends up like an empty show: index -1, no caption and no picture. The 30 ticks run far past the
// delay of 2, so the countdown must not bring up a slide either, and no clip may open the sound
// device.
TEST_F(NavigationTest, AShowWhosePicturesAllFailDoesNothing) {
    ASSERT_EQ(start(showWithBadPictures({0, 1, 2, 3})), 1);
    EXPECT_EQ(show().currentIndex(), -1);
    EXPECT_EQ(caption(), "");
    EXPECT_EQ(platform.controlImage(pictureControlId), nullptr);
    ticks(30);
    platform.click(playStopButtonId);
    platform.click(nextButtonId);
    platform.click(previousButtonId);
    EXPECT_EQ(show().currentIndex(), -1);
    EXPECT_EQ(caption(), "");
    EXPECT_EQ(platform.bitmapsCreated, 0);
    EXPECT_TRUE(openedClips.empty());
    EXPECT_EQ(platform.device, nullptr);
}

TEST_F(NavigationTest, SynchronisedChangeWaitsForTheClipThenPassesTheBadSlide) {
    PackageContents contents = showWithBadPictures({1});
    // One second is 10 ticks, well past the third tick at which the delay alone would change the
    // slide.
    contents.slides[0].sound = secondsClip(0, 1.0);
    ASSERT_EQ(start(contents), 1);
    ticks(5);
    EXPECT_EQ(show().currentIndex(), 0);  // the clip still plays
    // 11 ticks in all: the clip has ended and slide 1 is passed over, but slide 2's own three
    // ticks aren't up yet.
    ticks(6);
    EXPECT_EQ(show().currentIndex(), 2);
    EXPECT_EQ(openedClips, (std::vector<int>{0, 2}));
}

TEST_F(NavigationTest, FreeSoundTrackPassesTheClipsOfBadSlides) {
    // Free mode: clip 0 runs past the change to slide 2; when it ends the sound track goes
    // on with clip 2, not with the clip of the slide that was passed over.
    PackageContents contents = showWithBadPictures({1}, 0);
    // 0.5 s is 5 ticks, so the clip outlasts the change at tick 3, which free mode doesn't hold
    // back.
    contents.slides[0].sound = secondsClip(0, 0.5);
    ASSERT_EQ(start(contents), 1);
    ticks(3);
    EXPECT_EQ(show().currentIndex(), 2);
    // By tick 8 clip 0 has ended and the one-tick clip 2 has played out as well, so clip 3 has
    // been opened.
    ticks(5);
    // At least three, since a further clip may have started by now; the check also guards the
    // indexing below.
    ASSERT_GE(openedClips.size(), 3u);
    EXPECT_EQ(openedClips[1], 2);
    EXPECT_EQ(openedClips[2], 3);
    EXPECT_EQ(std::count(openedClips.begin(), openedClips.end(), 1), 0);
}

}  // namespace
}  // namespace slideshow::testing
