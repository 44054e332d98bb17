// Preloading and the picture cache: whatever the order of key presses, ticks and the
// worker's progress, the slide on screen shows its own picture for the layout in force, and
// only the slides near it keep their pixels.
#include <random>

#include "app_test_support.h"

namespace slideshow::testing {
namespace {

constexpr int brokenSlide = 3;

// Slide i's picture is (100 + 10 i) x 80, so each one fits the 800 x 600 area at its own
// size when proportions are kept, and shows at its own size when centred.
int pictureWidth(int i) { return 100 + 10 * i; }

class PreloadTest : public AppTest {
protected:
    void startShow(int slides, int brokenIndex = -1) {
        PackageContents contents = contentsOf(slides, 10, 0);
        for (int i = 0; i < slides; ++i) {
            auto& slide = contents.slides[std::size_t(i)];
            slide.picture = i == brokenIndex ? std::vector<std::uint8_t>{'a', 'b', 'c'}
                                             : makeJpeg(pictureWidth(i), 80, std::uint8_t(10 * i));
        }
        ASSERT_EQ(start(contents), 1);
    }
    void setPlacement(PlacementMode placement, bool keepProportions) {
        DisplaySettings settings = show().displaySettings();
        settings.placementMode = placement;
        settings.keepProportions = keepProportions;
        show().applySettings(settings);
    }
    // What slide i must show under the layout in force.
    std::pair<int, int> expectedSize(int i) {
        if (!show().stretchToWindow()) return {pictureWidth(i), 80};
        if (!show().keepProportions()) return {800, 600};
        const int w = pictureWidth(i);
        if (80 * 800 < w * 600) return {800, 80 * 800 / w};
        return {w * 600 / 80, 600};
    }
    void expectOwnPicture(const std::string& step) {
        const int index = show().currentIndex();
        ASSERT_NE(index, brokenSlide) << step;
        EXPECT_EQ(caption(), "caption " + std::to_string(index)) << step;
        const Image* image = platform.controlImage(pictureControlId);
        ASSERT_NE(image, nullptr) << step;
        EXPECT_EQ(std::make_pair(image->width(), image->height()), expectedSize(index))
            << step << ": slide " << index;
    }
    // Slides holding pixels, and whether each is within reach of the slide on screen.
    void expectCacheRule(const std::string& step) {
        const int count = show().slideCount(), current = show().currentIndex();
        int held = 0;
        for (int i = 0; i < count; ++i) {
            if (!show().slide(i).pixels()) continue;
            ++held;
            const int forward = ((i - current) % count + count) % count;
            EXPECT_LE(std::min(forward, count - forward), Show::keptReach)
                << step << ": slide " << i << " kept with " << current << " on screen";
        }
        EXPECT_TRUE(show().slide(current).pixels()) << step;
        EXPECT_LE(held, 2 * Show::keptReach + 1) << step;
    }
};

TEST_F(PreloadTest, FastPressesBothWaysNeverShowAnotherSlidesPicture) {
    startShow(7, brokenSlide);
    setPlacement(PlacementMode::fullWindow, true);
    std::mt19937 random(2026);
    for (int action = 0; action < 400; ++action) {
        std::string step = "action " + std::to_string(action) + ": ";
        switch (random() % 9) {
        case 0:
        case 1:
            step += "right";
            platform.pressKey(KeyCode::Right);
            break;
        case 2:
        case 3:
            step += "left";
            platform.pressKey(KeyCode::Left);
            break;
        case 4:
            step += random() % 2 ? "home" : "end";
            platform.pressKey(step.back() == 'e' ? KeyCode::Home : KeyCode::End);
            break;
        case 5:
            step += "the automatic change";
            ticks(11);
            break;
        case 6:
            // The worker falls behind the keys, or catches up.
            platform.idleWorkPaused = !platform.idleWorkPaused;
            step += platform.idleWorkPaused ? "worker paused" : "worker running";
            break;
        case 7:
            step += "one step of the worker";
            if (platform.idleWork != nullptr) platform.idleWork->runIdleStep();
            break;
        case 8: {
            // A layout change while pictures for the old one are queued or finished.
            const int layout = int(random() % 3);
            step += "layout " + std::to_string(layout);
            setPlacement(layout == 0 ? PlacementMode::center : PlacementMode::fullWindow,
                         layout == 2);
            break;
        }
        }
        expectOwnPicture(step);
        expectCacheRule(step);
        if (HasFailure()) return;
    }
}

TEST_F(PreloadTest, ABrokenNextSlideIsPassedOverWhetherOrNotItsPreloadRan) {
    for (const bool preloaded : {false, true}) {
        SCOPED_TRACE(preloaded ? "preloaded" : "not preloaded");
        platform.idleWorkPaused = !preloaded;
        startShow(5, brokenSlide);
        platform.pressKey(KeyCode::Right);
        platform.pressKey(KeyCode::Right);
        platform.pressKey(KeyCode::Right);
        EXPECT_EQ(show().currentIndex(), 4);
        expectOwnPicture("right from 2");
        platform.pressKey(KeyCode::Left);
        EXPECT_EQ(show().currentIndex(), 2);
        expectOwnPicture("left from 4");
        app.reset();
    }
}

TEST_F(PreloadTest, OnlyTheSlidesWithinReachKeepTheirPixelsOverTwoRounds) {
    startShow(12);
    for (int change = 0; change < 24; ++change) {
        expectCacheRule("change " + std::to_string(change));
        ticks(11);
    }
    // Quick back-and-forth: the slide just left still has its pixels.
    const int before = show().currentIndex();
    platform.pressKey(KeyCode::Left);
    EXPECT_TRUE(show().slide(before).pixels());
    platform.pressKey(KeyCode::Right);
    EXPECT_EQ(show().currentIndex(), before);
    expectCacheRule("back and forth");
}

TEST_F(PreloadTest, APackagePreparedBeforeTheWindowStartsAsAnyOther) {
    // The first picture is fitted ahead for the package's own slide area; under that layout
    // it is what slide 0 shows.
    PackageContents contents = contentsOf(3, 10, 0);
    for (int i = 0; i < 3; ++i) {
        contents.slides[std::size_t(i)].picture = makeJpeg(pictureWidth(i), 80, 40);
    }
    platform.resources[builtInPackageKey] = writePackage(contents).bytes;
    app = std::make_unique<SlideShowApp>(platform);
    app->preparePackage({});
    ASSERT_TRUE(app->initInstance({}));
    EXPECT_EQ(show().currentIndex(), 0);
    expectOwnPicture("prepared start");
    platform.pressKey(KeyCode::Right);
    expectOwnPicture("after the prepared start");
}

TEST_F(PreloadTest, APreparedPackageThatIsRefusedIsReportedByTheStart) {
    app = std::make_unique<SlideShowApp>(platform);
    app->preparePackage("/no/such/show");
    EXPECT_FALSE(app->initInstance("/no/such/show"));
    ASSERT_EQ(platform.failures.size(), 1u);
    EXPECT_NE(platform.failures[0].first.find("/no/such/show"), std::string::npos);
}

}  // namespace
}  // namespace slideshow::testing
