// Start-up and shutdown of the shell.
#include <fstream>
#include <filesystem>

#include "app_test_support.h"

namespace slideshow::testing {
namespace {

using fake::WaveCall;

TEST_F(AppTest, StartupPlacesSlideZeroBeforeShowingTheWindow) {
    ASSERT_EQ(start(contentsOf(3)), 1);
    EXPECT_EQ(platform.registeredClass, "Vornik CompanySlideShow");
    ASSERT_NE(platform.classIcon, nullptr);
    EXPECT_EQ(dynamic_cast<const fake::FakeIcon*>(platform.classIcon)->id, 106);
    EXPECT_EQ(platform.creationOrder, (std::vector<int>{1, 2, 3, 7, 4, 5, 6}));
    EXPECT_EQ(control(1).className, "static");
    EXPECT_EQ(control(7).className, "STATIC");

    // The picture was placed (stretched to the 800 x 600 slide area) before showing.
    ASSERT_TRUE(platform.pictureAtShow);
    EXPECT_EQ(platform.pictureAtShow->width, 800);
    EXPECT_EQ(platform.pictureAtShow->height, 600);
    EXPECT_EQ(platform.pictureAtShow->x, 0);
    EXPECT_EQ(platform.pictureAtShow->y, 18);
    EXPECT_TRUE(platform.windowVisible);
    EXPECT_EQ(platform.windowWidth, 806);  // never the 300 x 300 of its creation

    EXPECT_EQ(platform.title, "Test show");
    EXPECT_EQ(caption(), "caption 0");
    EXPECT_EQ(show().currentIndex, 0);
    EXPECT_EQ(platform.focus, fake::FakePlatform::Focus::MainWindow);
    EXPECT_EQ(platform.timers, (std::map<int, int>{{1, 100}}));
}

TEST_F(AppTest, ControlsGetTheirBitmapsAndInitialVisibility) {
    ASSERT_EQ(start(contentsOf(1)), 1);
    const std::vector<std::pair<int, int>> images{{2, 107}, {3, 109}, {4, 110}, {5, 111}, {7, 125}};
    for (const auto& [id, bitmap] : images) {
        const auto* image = dynamic_cast<const fake::FakeImage*>(platform.controlImage(id));
        ASSERT_NE(image, nullptr) << "control " << id;
        EXPECT_EQ(image->resourceId, bitmap) << "control " << id;
    }
    EXPECT_FALSE(control(3).visible);
    EXPECT_FALSE(control(4).visible);
    for (int id : {1, 2, 5, 6, 7}) EXPECT_TRUE(control(id).visible) << "control " << id;
}

TEST_F(AppTest, RefusedPackagesEndStartupAndShowNothing) {
    std::vector<std::uint8_t> good = writePackage(contentsOf(1)).bytes;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    std::vector<std::uint8_t> shorter(good.begin(), good.end() - 1);
    const std::vector<Case> cases{{"one byte more", longer}, {"one byte less", shorter}, {"empty", {}}};
    for (const Case& c : cases) {
        fake::FakePlatform fresh;
        fresh.resources[{"LISTIK", 101}] = c.bytes;
        std::vector<int> opened;
        SlideShowApp refused(fresh, std::make_unique<DescribedPcmSource>(opened));
        EXPECT_EQ(refused.initInstance(""), 0) << c.name;
        EXPECT_FALSE(fresh.windowVisible) << c.name;
        EXPECT_TRUE(fresh.controls.empty()) << c.name;
        EXPECT_TRUE(fresh.timers.empty()) << c.name;
    }
}

TEST_F(AppTest, MissingResourceOrWindowEndsStartup) {
    std::vector<int> opened;
    fake::FakePlatform noResource;
    EXPECT_EQ(SlideShowApp(noResource, std::make_unique<DescribedPcmSource>(opened)).initInstance(""), 0);

    fake::FakePlatform noWindow;
    noWindow.failWindowCreation = true;
    noWindow.resources[{"LISTIK", 101}] = writePackage(contentsOf(1)).bytes;
    SlideShowApp app(noWindow, std::make_unique<DescribedPcmSource>(opened));
    EXPECT_EQ(app.initInstance(""), 0);
    EXPECT_FALSE(noWindow.windowVisible);
}

TEST_F(AppTest, CommandLineNamesThePackageFile) {
    const auto path = scratchDirectory() / "other.show";
    PackageContents other = contentsOf(2);
    other.title = "From a file";
    const auto bytes = writePackage(other).bytes;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    ASSERT_EQ(startWithBytes(writePackage(contentsOf(1)).bytes, path.string()), 1);
    EXPECT_EQ(platform.title, "From a file");
    EXPECT_EQ(show().slideCount, 2);

    // Quotes are part of the path: no such file.
    fake::FakePlatform quoted;
    std::vector<int> opened;
    SlideShowApp app(quoted, std::make_unique<DescribedPcmSource>(opened));
    EXPECT_EQ(app.initInstance("\"" + path.string() + "\""), 0);
}

TEST_F(AppTest, EmptyShowShowsNothingAndIgnoresNavigation) {
    ASSERT_EQ(start(contentsOf(0)), 1);
    EXPECT_EQ(show().currentIndex, -1);
    EXPECT_EQ(platform.controlImage(1), nullptr);
    EXPECT_EQ(caption(), "");
    platform.click(2);  // stop, so that previous and next are visible
    platform.click(4);
    platform.click(3);
    platform.click(2);
    ticks(30);
    EXPECT_EQ(show().currentIndex, -1);
    EXPECT_EQ(platform.bitmapsCreated, 0);
    EXPECT_EQ(caption(), "");
}

TEST_F(AppTest, ClosingStopsTheTimerAndPostsOneQuit) {
    ASSERT_EQ(start(contentsOf(2)), 1);
    app->mainWindowProc({WindowMessage::Close, 0, 0});
    app->mainWindowProc({WindowMessage::Close, 0, 0});
    EXPECT_EQ(platform.quitPosts, 1);
    EXPECT_EQ(platform.quitCode, 0);
    EXPECT_TRUE(platform.timers.empty());
}

TEST_F(AppTest, ShutdownStopsThePlayingClip) {
    PackageContents contents = contentsOf(1);
    contents.slides[0].sound = secondsClip(0, 5);
    ASSERT_EQ(start(contents), 1);
    ASSERT_NE(platform.device, nullptr);
    app.reset();
    EXPECT_EQ(platform.device, nullptr);
    EXPECT_EQ(platform.closesWithQueue, 0);
    EXPECT_EQ(platform.waveCalls.back(), WaveCall::Close);
}

TEST(RunSlideShow, RunsUntilTheWindowIsClosed) {
    fake::FakePlatform platform;
    platform.resources[{"LISTIK", 101}] = writePackage(contentsOf(2)).bytes;
    int turns = 0;
    platform.loopScript = [&] {
        platform.advance(100);
        if (++turns == 25) platform.requestClose();
    };
    EXPECT_EQ(runSlideShow(platform, ""), 0);
    EXPECT_EQ(turns, 25);
    EXPECT_TRUE(platform.windowDestroyed);

    fake::FakePlatform refused;
    EXPECT_EQ(runSlideShow(refused, ""), 0);
    EXPECT_FALSE(refused.windowVisible);
}

}  // namespace
}  // namespace slideshow::testing
