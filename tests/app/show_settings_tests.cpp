// The settings a package carries as the show's starting settings: placement, background, the
// focus rule, per-slide times and cross-fades; a package without them plays as before.
#include "app_test_support.h"
#include "show/little_endian.h"
#include "show/show_settings_block.h"

namespace slideshow::testing {
namespace {

// Overwrites four bytes of a finished package in place, low byte first, and recomputes nothing
// else. The caller must keep offset + 4 within the vector, since the span calls do no checking of
// their own.
void setWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    writeLe32(std::span<std::uint8_t>(bytes).subspan(offset).first<4>(), value);
}

class ShowSettingsTest : public AppTest {
protected:
    // A show of three slides whose first is a portrait photo, with or without settings.
    PackageContents portraitShow(std::optional<ShowSettings> settings) {
        PackageContents contents = contentsOf(3);
        contents.slides[0] = slideWith("portrait", {}, 450, 600);
        contents.settings = std::move(settings);
        return contents;
    }
    // Looked up afresh on each call, so it can be used again after the app has been replaced.
    const fake::FakeControl& picture() { return control(pictureControlId); }
};

TEST_F(ShowSettingsTest, NewShowLetterboxesAPortraitPhotoAndAnOldOneStretchesIt) {
    ASSERT_EQ(start(portraitShow(ShowSettings{})), 1);
    EXPECT_EQ(picture().width, 450);
    EXPECT_EQ(picture().height, 600);
    // The photo already fills the 600 height, so it keeps its 450 width and the spare width is
    // halved: (800 - 450) / 2 = 175.
    EXPECT_EQ(picture().x, 175);
    EXPECT_EQ(picture().y, buttonHeight);
    EXPECT_TRUE(show().keepProportions());
    ASSERT_TRUE(platform.background);
    EXPECT_EQ(platform.background->red, 0);
    EXPECT_EQ(platform.background->blue, 0);

    app.reset();
    // The fake platform outlives the app, so the first show's background would still be recorded
    // here and hide whether the second one sets any.
    platform.background.reset();
    ASSERT_EQ(start(portraitShow(std::nullopt)), 1);
    EXPECT_EQ(picture().width, 800);
    EXPECT_EQ(picture().height, 600);
    EXPECT_FALSE(show().keepProportions());
    EXPECT_FALSE(platform.background);  // the class's white
    EXPECT_EQ(show().transition(), SlideTransition::none);
}

TEST_F(ShowSettingsTest, PlacementsOfTheBlock) {
    struct Case {
        SlidePlacement placement;
        int width, height;
        PlacementMode mode;
    };
    // Size and mode are both needed to tell the three apart: stretch and fit share fullWindow,
    // while fit and centre both give 450 x 600 because the photo is exactly as high as the area.
    for (const Case& c : {Case{SlidePlacement::stretch, 800, 600, PlacementMode::fullWindow},
                          Case{SlidePlacement::fit, 450, 600, PlacementMode::fullWindow},
                          Case{SlidePlacement::centre, 450, 600, PlacementMode::center}}) {
        ShowSettings settings;
        settings.placement = c.placement;
        settings.background = {10, 20, 30};
        app.reset();
        ASSERT_EQ(start(portraitShow(settings)), 1);
        EXPECT_EQ(picture().width, c.width);
        EXPECT_EQ(picture().height, c.height);
        EXPECT_EQ(show().placementMode(), c.mode);
        ASSERT_TRUE(platform.background);
        EXPECT_EQ(platform.background->green, 20);
        // The dialog shows, and can change, what the block set.
        EXPECT_EQ(show().displaySettings().red, 10);
    }
}

TEST_F(ShowSettingsTest, NewShowPlaysOnWithoutTheFocusAndAnOldOnePauses) {
    ASSERT_EQ(start(contentsOf(3)), 1);
    platform.deactivate();
    ticks(40);
    EXPECT_EQ(show().currentIndex(), 0);

    app.reset();
    PackageContents contents = contentsOf(3);
    contents.settings = ShowSettings{};
    ASSERT_EQ(start(contents), 1);
    platform.deactivate();
    ticks(11);
    EXPECT_EQ(show().currentIndex(), 1);
    ticks(11);
    EXPECT_EQ(show().currentIndex(), 2);

    app.reset();
    // The block stays in the package and only this flag changes, so the flag is what separates
    // this run from the one before.
    contents.settings->playWithoutFocus = false;
    ASSERT_EQ(start(contents), 1);
    platform.deactivate();
    ticks(40);
    EXPECT_EQ(show().currentIndex(), 0);
}

TEST_F(ShowSettingsTest, PerSlideTimesChangeTheSlideAtTheirTime) {
    PackageContents contents = contentsOf(4);
    ShowSettings settings;
    // 0.25 s (the next tick after it), 2 s, the show's delay (1.1 s), then 0.1 s.
    settings.slideTimes = {25, 200, 0, 10};
    contents.settings = settings;
    ASSERT_EQ(start(contents), 1);
    // A time of 25 is rounded up to 3 ticks of 0.1 s: slide 0 is still there after two and goes on
    // the third.
    ticks(2);
    EXPECT_EQ(show().currentIndex(), 0);
    ticks(1);
    EXPECT_EQ(show().currentIndex(), 1);
    // 200 is exactly 20 ticks, so nothing is rounded and the change comes on the twentieth.
    ticks(19);
    EXPECT_EQ(show().currentIndex(), 1);
    ticks(1);
    EXPECT_EQ(show().currentIndex(), 2);
    // A time of 0 falls back to the show's delay, which takes 11 ticks.
    ticks(10);
    EXPECT_EQ(show().currentIndex(), 2);
    ticks(1);
    EXPECT_EQ(show().currentIndex(), 3);
    ticks(1);
    EXPECT_EQ(show().currentIndex(), 0);
    // A manual change restarts the slide's own time too.
    platform.pressKey(KeyCode::Right);
    // Slide 1's 20 ticks start at 19, because the change comes on the tick after the countdown
    // reaches 0.
    EXPECT_EQ(show().countdown(), 19);
}

TEST_F(ShowSettingsTest, TimesFollowRowsWhenABrokenRowIsLeftOut) {
    PackageContents contents = contentsOf(3);
    ShowSettings settings;
    // One time per row of the package table, including the row that will be left out.
    settings.slideTimes = {0, 300, 20};
    contents.settings = settings;
    std::vector<std::uint8_t> bytes = writePackage(contents).bytes;
    // Row 0 points outside the package: slides 0 and 1 are rows 1 and 2.
    setWord(bytes, 108 + 8, 0x7FFFFFF0);
    ASSERT_EQ(startWithBytes(std::move(bytes)), 1);
    ASSERT_EQ(show().slideCount(), 2);
    // Slide 0 takes row 1's time: 300 is 30 ticks, so the countdown starts at 29. Indexing the
    // times by slide would pick row 0's 0 and the show's delay instead.
    EXPECT_EQ(show().countdown(), 29);
    ticks(30);
    // Those 30 ticks bring on slide 1, which takes row 2's time: 20 is 2 ticks, so it starts at 1.
    EXPECT_EQ(show().countdown(), 1);
}

TEST_F(ShowSettingsTest, SlideChangesCrossFadeAndAKeyEndsTheFade) {
    ASSERT_EQ(start(portraitShow(ShowSettings{})), 1);
    EXPECT_TRUE(platform.crossFades.empty());  // the first slide appears at once
    ticks(11);
    ASSERT_EQ(show().currentIndex(), 1);
    EXPECT_EQ(platform.crossFades, std::vector<int>{500});
    // The change itself is not delayed: the new picture is in place at once.
    EXPECT_EQ(picture().width, 800);  // 64 x 48 fitted to 800 x 600
    // Counted from here so that only the fade ended by the key is measured.
    const int finishedBefore = platform.finishedFades;
    platform.pressKey(KeyCode::Left);
    EXPECT_EQ(platform.finishedFades, finishedBefore + 1);
    EXPECT_EQ(show().currentIndex(), 0);
    // The key ends the running fade and its own change then starts a second one.
    EXPECT_EQ(platform.crossFades.size(), 2u);

    app.reset();
    // Drops the two fades recorded for the first show, as the platform is shared by both.
    platform.crossFades.clear();
    ShowSettings none;
    none.transition = SlideTransition::none;
    ASSERT_EQ(start(portraitShow(none)), 1);
    ticks(11);
    ASSERT_EQ(show().currentIndex(), 1);
    EXPECT_TRUE(platform.crossFades.empty());
}

TEST_F(ShowSettingsTest, DamagedOrUnknownBlocksAreIgnored) {
    ShowSettings settings;
    settings.placement = SlidePlacement::centre;
    const std::vector<std::uint8_t> good = writePackage(portraitShow(settings)).bytes;
    // The trailer is the last settingsTrailerSize bytes of the package, so its fields are found by
    // counting back from the end.
    const std::size_t trailer = good.size() - settingsTrailerSize;
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
    };
    // Each case spoils a single word of the trailer. The length is far larger than the whole
    // package, so it must be refused before it is used to find the block.
    for (const Case& c : {Case{"checksum", trailer + 16, 0}, Case{"version", trailer + 8, 2},
                          Case{"length", trailer + 12, 0x10000000}}) {
        // A fresh copy for each case keeps the damage from adding up.
        std::vector<std::uint8_t> bytes = good;
        setWord(bytes, c.offset, c.value);
        app.reset();
        platform.background.reset();
        // A bad block costs the show its settings, not its start: the photo is stretched to 800
        // where the centre placement would have left it at 450.
        ASSERT_EQ(startWithBytes(bytes), 1) << c.what;
        EXPECT_EQ(picture().width, 800) << c.what;
        EXPECT_FALSE(platform.background) << c.what;
        EXPECT_FALSE(show().playsWithoutFocus()) << c.what;
    }
}

}  // namespace
}  // namespace slideshow::testing
