// Window layout, the settings the dialog applies, and the picture's place.
#include <map>

#include "app_test_support.h"
#include "picture/jpeg_encoder.h"

namespace slideshow::testing {
namespace {

// Starts a show on the fake platform and compares the controls' places with numbers worked out by
// hand. The expected values rest on a 1024 x 768 screen, a 3-pixel frame, a 19-pixel title bar and
// an 18-pixel button row unless a test sets other metrics.
class LayoutTest : public AppTest {
protected:
    // Starts a one-slide show with a picture of the given size in an 800 x 600 slide area.
    void startWithPicture(int width, int height, int areaWidth = 800, int areaHeight = 600) {
        PackageContents contents = contentsOf(0);
        contents.defaultWidth = areaWidth;
        contents.defaultHeight = areaHeight;
        contents.slides.push_back(slideWith("only", {}, width, height));
        // A slide that is not on the screen, so that a test can see what a settings change does to
        // it.
        contents.slides.push_back(slideWith("second", {}, width, height));
        ASSERT_EQ(start(contents), 1);
    }
    DisplaySettings current() { return show().displaySettings(); }
    // Expects the control and its bitmap to have the same size, which suits tests at scale 1 only;
    // the test at 200 % compares the two separately.
    void expectPicture(int x, int y, int width, int height) {
        const fake::FakeControl& picture = control(pictureControlId);
        EXPECT_EQ(picture.x, x);
        EXPECT_EQ(picture.y, y);
        EXPECT_EQ(picture.width, width);
        EXPECT_EQ(picture.height, height);
        // Stops before the null image would be used. A fatal assertion leaves this helper only,
        // and the calling test goes on.
        ASSERT_NE(picture.image, nullptr);
        EXPECT_EQ(picture.image->width(), width);
        EXPECT_EQ(picture.image->height(), height);
    }
    // The caption starts at x 80 and takes the rest of the client width: 720 pixels in a client
    // area 800 wide.
    void expectCaptionEndsAtRightEdge() {
        EXPECT_EQ(control(captionControlId).x, 80);
        EXPECT_EQ(control(captionControlId).x + control(captionControlId).width,
                  platform.clientSize().width);
        EXPECT_TRUE(control(captionControlId).visible);
    }
};

// The window is 800 + 2 * 3 = 806 wide and 600 + 19 + 2 * 3 + 18 = 643 high. Centred on the screen
// it stands at (1024 - 806) / 2 = 109 and (768 - 643) / 2 = 62, rounded down. The largest slide
// area in a framed window is 1024 - 6 = 1018 by 768 - 43 = 725.
TEST_F(LayoutTest, WorkedExample) {
    startWithPicture(64, 48);
    EXPECT_EQ(platform.windowX, 109);
    EXPECT_EQ(platform.windowY, 62);
    EXPECT_EQ(platform.windowWidth, 806);
    EXPECT_EQ(platform.windowHeight, 643);
    EXPECT_EQ(show().fullScreenSize().width, 1018);
    EXPECT_EQ(show().fullScreenSize().height, 725);
    expectPicture(0, 18, 800, 600);
    expectCaptionEndsAtRightEdge();
}

TEST_F(LayoutTest, AWindowTooLargeForTheWorkAreaGetsASmallerSlideAreaOfTheSameShape) {
    // Screen 1024 x 768: room for a slide area of 1018 x 725 inside the frame, title bar and
    // button row. The package's size stays the show's; only the window is smaller.
    struct Case {
        // The first pair is the package's size; areaWidth to y are the expected slide area and
        // window position.
        int width, height;
        SystemMetrics metrics;
        int areaWidth, areaHeight, x, y;
    };
    const SystemMetrics screen{19, 3, 3, 1024, 768};
    // The last four values describe the work area, here 40 pixels shorter than the screen.
    const SystemMetrics taskbar{19, 3, 3, 1024, 768, 0, 0, 1024, 728};
    const SystemMetrics small{19, 3, 3, 640, 480, 0, 0, 640, 450};
    // Row one: the height limits 1200 x 900, so the width is 1200 * 725 / 900 = 966, and x is
    // (1024 - 972) / 2 = 26. Row three has 728 - 43 = 685 of height to use, giving 800 * 685 / 700
    // = 782. Row four keeps y at 62, from centring on the 768-pixel screen; the work area's 728
    // would give 42. Row two's sizes are the largest int, so adding the frame to them directly
    // would overflow.
    const std::vector<Case> cases{
        {1200, 900, screen, 966, 725, 26, 0},
        {2147483647, 2147483647, screen, 725, 725, 146, 0},
        {800, 700, taskbar, 782, 685, 118, 0},   // fits the screen, not above the taskbar
        {800, 600, taskbar, 800, 600, 109, 62},  // fits: placed as before
        {800, 600, small, 542, 407, 46, 0},       // a 640 x 480 desktop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Set before the start, because starting already lays the window out from these metrics.
        platform.metrics = c.metrics;
        startWithPicture(64, 48, c.width, c.height);
        EXPECT_EQ(show().frameSize().width, c.width);
        EXPECT_EQ(show().frameSize().height, c.height);
        EXPECT_EQ(show().slideArea().width, c.areaWidth);
        EXPECT_EQ(show().slideArea().height, c.areaHeight);
        EXPECT_EQ(platform.windowX, c.x);
        EXPECT_EQ(platform.windowY, c.y);
        // 6 is both side frames; 43 is the title bar, the top and bottom frames and the button
        // row.
        EXPECT_EQ(platform.windowWidth, c.areaWidth + 6);
        EXPECT_EQ(platform.windowHeight, c.areaHeight + 43);
        expectPicture(0, 18, c.areaWidth, c.areaHeight);  // the whole picture, scaled
        expectCaptionEndsAtRightEdge();
    }
}

// The work area would leave 728 - 43 = 685 for the slide. The expected 725 comes from the whole
// 768-pixel height, so the window covers the taskbar's strip.
TEST_F(LayoutTest, TheDialogsFullScreenSizeIsNotShrunkForTheTaskbar) {
    platform.metrics = {19, 3, 3, 1024, 768, 0, 0, 1024, 728};
    startWithPicture(64, 48);
    DisplaySettings settings = current();
    settings.windowSizeMode = WindowSizeMode::fullScreen;
    show().applySettings(settings);
    EXPECT_EQ(platform.windowWidth, 1024);
    EXPECT_EQ(platform.windowHeight, 768);
    expectPicture(0, 18, 1018, 725);
}

TEST_F(LayoutTest, FullScreenKeysCoverTheScreenAndEscapeRestoresTheWindow) {
    startWithPicture(400, 300);
    // Each key has its own way back below: F11 is left with Escape, F with a second F.
    for (std::uintptr_t key : {KeyCode::F11, KeyCode::letter('F')}) {
        SCOPED_TRACE(key);
        platform.pressKey(key);
        EXPECT_TRUE(show().fullScreen());
        EXPECT_TRUE(platform.fullScreenWindow);
        EXPECT_EQ(platform.windowWidth, 1024);
        EXPECT_EQ(platform.windowHeight, 768);
        EXPECT_EQ(show().slideArea().width, 1024);
        // No frame or title bar is left in this mode, so only the button row is taken off: 768 -
        // 18 = 750. The dialog's full-screen size keeps both and gets 1018 x 725.
        EXPECT_EQ(show().slideArea().height, 750);
        expectPicture(0, 18, 1024, 750);  // stretched: the whole screen below the buttons
        expectCaptionEndsAtRightEdge();
        platform.pressKey(key == KeyCode::F11 ? KeyCode::Escape : key);
        EXPECT_FALSE(show().fullScreen());
        EXPECT_FALSE(platform.fullScreenWindow);
        // The same numbers as in WorkedExample: the window returns to its old place as well as its
        // old size.
        EXPECT_EQ(platform.windowX, 109);
        EXPECT_EQ(platform.windowY, 62);
        EXPECT_EQ(platform.windowWidth, 806);
        EXPECT_EQ(platform.windowHeight, 643);
        expectPicture(0, 18, 800, 600);
    }
    // A proportional show is letterboxed in full screen.
    DisplaySettings settings = current();
    settings.keepProportions = 1;
    show().applySettings(settings);
    platform.pressKey(KeyCode::F11);
    // 400 x 300 grows by 750 / 300 = 2.5 to 1000 x 750, and the 24 spare columns are split into 12
    // on each side.
    expectPicture(12, 18, 1000, 750);
    EXPECT_EQ(platform.focus, fake::FakePlatform::Focus::MainWindow);
}

TEST_F(LayoutTest, ScaledPicturesAreMadeAtDevicePixels) {
    // At 200 % the picture control keeps its logical place and size, and its bitmap has
    // twice the pixels each way; a centred picture keeps its own size.
    platform.scale = 2.0;
    // Larger than the 1600 x 1200 device pixels of the slide area, so the bitmap is still a
    // reduction of the picture.
    startWithPicture(2000, 1500);
    const fake::FakeControl& picture = control(pictureControlId);
    EXPECT_EQ(picture.x, 0);
    EXPECT_EQ(picture.y, 18);
    EXPECT_EQ(picture.width, 800);
    EXPECT_EQ(picture.height, 600);
    ASSERT_NE(picture.image, nullptr);
    EXPECT_EQ(picture.image->width(), 1600);
    EXPECT_EQ(picture.image->height(), 1200);

    // Laid out again (the screen changed), the slide keeps its logical size.
    platform.deliver({WindowMessage::DisplayChange, 0, 0});
    EXPECT_EQ(control(pictureControlId).width, 800);
    EXPECT_EQ(control(pictureControlId).image->width(), 1600);

    DisplaySettings settings = current();
    settings.keepProportions = 1;
    settings.placementMode = PlacementMode::center;
    show().applySettings(settings);
    // Centred, the picture is fitted neither to the slide area nor to the scale: bitmap and
    // control are both 2000 wide.
    EXPECT_EQ(control(pictureControlId).image->width(), 2000);
    EXPECT_EQ(control(pictureControlId).width, 2000);
}

TEST_F(LayoutTest, MostNegativePackageSizeStillShowsTheSlide) {
    // The window sums must not overflow (the sanitizer tree fails on it); the picture keeps
    // its own size, since there is no area to scale it to.
    startWithPicture(64, 48, INT32_MIN, INT32_MIN);
    EXPECT_EQ(show().currentIndex(), 0);
    EXPECT_EQ(control(captionControlId).x, 80);
    // Taking the caption's 80 from INT32_MIN does not fit an int, so the test asks only for a
    // negative width and not for an exact one.
    EXPECT_LT(control(captionControlId).width, 0);
    EXPECT_EQ(control(pictureControlId).width, 64);
    EXPECT_EQ(control(pictureControlId).height, 48);
}

TEST_F(LayoutTest, FullScreenFillsTheScreen) {
    startWithPicture(64, 48);
    DisplaySettings settings = current();
    settings.windowSizeMode = WindowSizeMode::fullScreen;
    show().applySettings(settings);
    EXPECT_EQ(platform.windowX, 0);
    EXPECT_EQ(platform.windowY, 0);
    EXPECT_EQ(platform.windowWidth, 1024);
    EXPECT_EQ(platform.windowHeight, 768);
    expectPicture(0, 18, 1018, 725);
    expectCaptionEndsAtRightEdge();

    // Going back to the package's size must undo the full-screen layout without a restart.
    settings.windowSizeMode = WindowSizeMode::packageDefault;
    show().applySettings(settings);
    EXPECT_EQ(platform.windowWidth, 806);
    expectPicture(0, 18, 800, 600);
}

// Each side is clamped on its own, to 160..1018 and 100..725, so the shape may change: -7 x 300
// becomes 160 x 300, with the height left alone.
TEST_F(LayoutTest, CustomSizesAreClamped) {
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    const std::vector<Case> cases{{100, 50, 160, 100},  {5000, 5000, 1018, 725},
                                  {0, 0, 160, 100},     {640, 400, 640, 400},
                                  {-7, 300, 160, 300}};
    startWithPicture(64, 48);
    for (const Case& c : cases) {
        // Read again in each round, so a case starts from what the previous one left in the show.
        DisplaySettings settings = current();
        settings.windowSizeMode = WindowSizeMode::custom;
        settings.customWidth = c.width;
        settings.customHeight = c.height;
        show().applySettings(settings);
        EXPECT_EQ(show().frameSize().width, c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(show().frameSize().height, c.expectedHeight) << c.width << " x " << c.height;
        // The show remembers the clamped size, not the one asked for.
        EXPECT_EQ(show().customSize().width, c.expectedWidth);
        expectPicture(0, 18, c.expectedWidth, c.expectedHeight);
        expectCaptionEndsAtRightEdge();
    }
}

TEST_F(LayoutTest, SameCustomSizeAgainDecodesNothing) {
    startWithPicture(64, 48);
    DisplaySettings settings = current();
    settings.windowSizeMode = WindowSizeMode::custom;
    settings.customWidth = 400;
    settings.customHeight = 300;
    show().applySettings(settings);
    // Counted after the first call, which does change the size and has to make a new bitmap; only
    // the repeat must add nothing.
    const int bitmaps = platform.bitmapsCreated;
    const int moves = platform.windowX;
    show().applySettings(settings);
    EXPECT_EQ(platform.bitmapsCreated, bitmaps);
    EXPECT_EQ(platform.windowX, moves);
    // The first call changed the size. The slide on screen was rebuilt at once, while the other
    // one is only marked and waits until it is shown.
    EXPECT_TRUE(show().slide(1).needsRebuild());
    EXPECT_FALSE(show().slide(0).needsRebuild());
}

TEST_F(LayoutTest, ColourOnlyRepaintsWithoutDecoding) {
    startWithPicture(64, 48);
    const int bitmaps = platform.bitmapsCreated;
    const int repaints = platform.repaints;
    DisplaySettings settings = current();
    settings.red = 10;
    settings.green = 20;
    settings.blue = 30;
    show().applySettings(settings);
    EXPECT_EQ(platform.bitmapsCreated, bitmaps);
    // Exactly one repaint: none would leave the old colour on screen, and a second would be wasted
    // work.
    EXPECT_EQ(platform.repaints, repaints + 1);
    ASSERT_TRUE(platform.background);
    EXPECT_EQ(platform.background->red, 10);
    EXPECT_EQ(platform.background->green, 20);
    EXPECT_EQ(platform.background->blue, 30);
    EXPECT_EQ(show().displaySettings().red, 10);
    EXPECT_EQ(show().displaySettings().green, 20);
    EXPECT_EQ(show().displaySettings().blue, 30);
}

TEST_F(LayoutTest, PlacementCentredOrScaled) {
    struct Case {
        const char* name;
        PlacementMode placement;
        bool keepProportions;
        int x, y, width, height;
    };
    // A 474 x 400 picture in the 800 x 600 slide area (client 800 x 618).
    const std::vector<Case> cases{
        {"centre", PlacementMode::center, false, 163, 18 + 100, 474, 400},
        {"centre, proportions", PlacementMode::center, true, 163, 18 + 100, 474, 400},
        {"full window", PlacementMode::fullWindow, false, 0, 18, 800, 600},
        {"full window, proportions", PlacementMode::fullWindow, true, 44, 18, 711, 600},
    };
    startWithPicture(474, 400);
    // The cases run on one show, so each also checks the change from the placement before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplaySettings settings = current();
        settings.placementMode = c.placement;
        settings.keepProportions = c.keepProportions;
        show().applySettings(settings);
        EXPECT_EQ(show().stretchToWindow(), c.placement == PlacementMode::fullWindow);
        expectPicture(c.x, c.y, c.width, c.height);
    }
}

}  // namespace
}  // namespace slideshow::testing

namespace slideshow::testing {
namespace {

TEST_F(AppTest, PictureCacheStaysWithinItsBudgetAndRedecodesTheSame) {
    // Six different photos, every second one big enough to be decoded reduced; each slide's
    // pixels, scaled to the 800 x 600 area, take 1,920,000 bytes.
    PackageContents contents = contentsOf(6, 1);
    for (int i = 0; i < 6; ++i) {
        const int width = i % 2 ? 2000 : 1000, height = i % 2 ? 1500 : 750;
        contents.slides[std::size_t(i)].picture =
            encodeJpeg({.width = width, .height = height, .quality = 80}, [i](int x, int y, std::uint8_t* s) {
                // The shift by 37 * i gives each slide its own part of the pattern, so that a
                // mix-up of slides can show in the hashes.
                photoLikeSamples(JpegKind::Colour, x + 37 * i, y, s);
            });
    }
    ASSERT_EQ(start(contents), 1);
    // The default is 256 MiB where pointers have 8 bytes and 128 MiB elsewhere.
    EXPECT_EQ(show().pictureBudget(), std::size_t{sizeof(void*) == 8 ? 256 : 128} << 20);
    const std::size_t slideBytes = 800 * 600 * 4;
    // 3,841,000 bytes: room for two slides of 1,920,000 but not for a third.
    show().setPictureBudget(2 * slideBytes + 1000);

    std::map<int, std::uint64_t> firstLook;
    // Three rounds through six slides. The first records each slide's hash; the later ones
    // compare, when slides dropped in between have had to be decoded again.
    for (int change = 0; change < 3 * 6; ++change) {
        const int index = show().currentIndex();
        ASSERT_EQ(index, change % 6);
        const auto* image =
            dynamic_cast<const fake::FakeImage*>(control(pictureControlId).image.get());
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->w, 800);
        ASSERT_EQ(image->h, 600);
        if (change < 6) {
            firstLook[index] = image->colourHash;
        } else {
            EXPECT_EQ(image->colourHash, firstLook[index]) << "slide " << index << " in round " << change / 6;
        }
        // Added up from the slides themselves, so the check does not depend on a total kept by the
        // show.
        std::size_t held = 0;
        int slidesHeld = 0;
        for (int i = 0; i < show().slideCount(); ++i) {
            held += show().slide(i).pixelBytes();
            slidesHeld += show().slide(i).pixels() ? 1 : 0;
        }
        EXPECT_LE(held, show().pictureBudget()) << "change " << change;
        // At first only the slide on screen is held. From then on it must be exactly two: fewer
        // would mean that pixels were dropped although they fitted.
        EXPECT_EQ(slidesHeld, change == 0 ? 1 : 2) << "change " << change;
        EXPECT_TRUE(show().slide(index).pixels());
        // With a delay of one tick, two ticks must bring exactly one change; the index check at
        // the top of the loop depends on it.
        ticks(2);
    }
}

TEST_F(AppTest, SlideOnScreenKeepsItsPixelsOverABudgetTooSmallForOne) {
    ASSERT_EQ(start(contentsOf(3, 1)), 1);
    // One byte holds no slide at all, so whatever remains is kept only because it is on screen.
    show().setPictureBudget(1);
    // Four passes over three slides show 0, 1, 2 and 0 again, so the return to a dropped slide is
    // covered too.
    for (int change = 0; change < 4; ++change) {
        EXPECT_TRUE(show().slide(show().currentIndex()).pixels());
        int slidesHeld = 0;
        for (int i = 0; i < show().slideCount(); ++i) {
            slidesHeld += show().slide(i).pixels() ? 1 : 0;
        }
        // Exactly one: the slide just left must give up its pixels as soon as the next one is
        // shown.
        EXPECT_EQ(slidesHeld, 1);
        ticks(2);
    }
}

}  // namespace
}  // namespace slideshow::testing
