// Start-up and shutdown of the shell.

#include "app_test_support.h"

namespace slideshow::testing {
namespace {

using fake::WaveCall;

// Start-up state is checked at two moments: pictureAtShow holds the picture as it was when the
// window was shown, the other fields hold what start-up left behind. A picture placed only after
// showing would leave pictureAtShow empty and stop the test there.
TEST_F(AppTest, StartupPlacesSlideZeroBeforeShowingTheWindow) {
    ASSERT_EQ(start(contentsOf(3)), 1);
    EXPECT_EQ(platform.registeredClass, "Vornik CompanySlideShow");
    ASSERT_NE(platform.classIcon, nullptr);
    EXPECT_EQ(dynamic_cast<const fake::FakeIcon*>(platform.classIcon)->id, 106);
    // Vectors compare by position, so control 7 has to be made between 3 and 4, not last as its
    // number suggests.
    EXPECT_EQ(platform.creationOrder, (std::vector<int>{1, 2, 3, 7, 4, 5, 6}));
    EXPECT_EQ(control(pictureControlId).className, "static");
    EXPECT_EQ(control(navigationPlaceholderId).className, "STATIC");

    // The picture was placed (stretched to the 800 x 600 slide area) before showing.
    ASSERT_TRUE(platform.pictureAtShow);
    EXPECT_EQ(platform.pictureAtShow->width, 800);
    EXPECT_EQ(platform.pictureAtShow->height, 600);
    EXPECT_EQ(platform.pictureAtShow->x, 0);
    // The slide area begins below the 18-pixel button row, and the picture keeps its full height
    // of 600 beneath it.
    EXPECT_EQ(platform.pictureAtShow->y, 18);
    EXPECT_TRUE(platform.windowVisible);
    EXPECT_EQ(platform.windowWidth, 806);  // never the 300 x 300 of its creation

    EXPECT_EQ(platform.title, "Test show");
    EXPECT_EQ(caption(), "caption 0");
    EXPECT_EQ(show().currentIndex(), 0);
    EXPECT_EQ(platform.focus, fake::FakePlatform::Focus::MainWindow);
    // The whole map is compared, so a second timer fails the test just as a wrong interval does.
    EXPECT_EQ(platform.timers, (std::map<int, int>{{1, 100}}));
}

TEST_F(AppTest, ControlsGetTheirBitmapsAndInitialVisibility) {
    ASSERT_EQ(start(contentsOf(1)), 1);
    const std::vector<std::pair<int, int>> images{{playStopButtonId, 107}, {previousButtonId, 109},
                                                  {nextButtonId, 110}, {settingsButtonId, 111},
                                                  {navigationPlaceholderId, 125}};
    for (const auto& [id, bitmap] : images) {
        // The cast gives null both for a control without an image and for an image of another
        // type, so the assertion below covers both.
        const auto* image = dynamic_cast<const fake::FakeImage*>(platform.controlImage(id));
        ASSERT_NE(image, nullptr) << "control " << id;
        EXPECT_EQ(image->resourceId, bitmap) << "control " << id;
    }
    // The show starts out playing, and previous and next stay hidden until it is stopped.
    EXPECT_FALSE(control(previousButtonId).visible);
    EXPECT_FALSE(control(nextButtonId).visible);
    for (int id : {1, 2, 5, 6, 7}) EXPECT_TRUE(control(id).visible) << "control " << id;
}

// A failed start shows no window and reports one message, captioned "SlideShow".
void expectFailedStart(const fake::FakePlatform& platform, const std::string& message) {
    // Callers get here after startFresh has destroyed its app, so these checks cover what start-up
    // and destruction together leave on the platform.
    EXPECT_FALSE(platform.windowVisible) << message;
    EXPECT_TRUE(platform.controls.empty()) << message;
    EXPECT_TRUE(platform.timers.empty()) << message;
    // A failed ASSERT leaves only this helper, not the calling test. It keeps failures[0] from
    // being read when the list is empty, and a caller's loop still goes on to its next case.
    ASSERT_EQ(platform.failures.size(), 1u) << message;
    EXPECT_EQ(platform.failures[0].first, message);
    EXPECT_EQ(platform.failures[0].second, "SlideShow");
}

// Runs one start-up on a platform the caller owns and returns initInstance's result, 1 for success
// and 0 for refusal. The app is gone on return, while the platform keeps its records for checking.
int startFresh(fake::FakePlatform& platform, std::string_view commandLine = {}) {
    // Declared before the app so that it is destroyed after the app and the sound source built on
    // it.
    std::vector<int> opened;
    SlideShowApp app(platform, std::make_unique<DescribedPcmSource>(opened));
    return app.initInstance(commandLine);
}

TEST_F(AppTest, RefusedPackagesEndStartupWithAMessage) {
    std::vector<std::uint8_t> good = writePackage(contentsOf(1)).bytes;
    const std::string size = std::to_string(good.size());
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string message;
    };
    // The header is left alone while the length changes. With a good package of 1000 bytes, this
    // one holds 1001 and the shorter one 999, and both headers still say 1000.
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    std::vector<std::uint8_t> shorter(good.begin(), good.end() - 1);
    const std::vector<std::uint8_t> jpeg = makeJpeg(8, 8);
    const std::vector<Case> cases{
        {"one byte more", longer,
         "the built-in show is a damaged show package: it holds " + std::to_string(good.size() + 1) +
             " bytes where its header says " + size + " (bytes added at its end)"},
        {"one byte less", shorter,
         "the built-in show is a damaged show package: it holds " + std::to_string(good.size() - 1) +
             " bytes where its header says " + size + " (cut short)"},
        {"empty", {}, "the built-in show is not a show package"},
        {"a picture", jpeg, "the built-in show is not a show package"},
    };
    for (const Case& c : cases) {
        // Each case needs its own platform, because expectFailedStart wants exactly one message
        // and earlier failures would add up.
        fake::FakePlatform fresh;
        fresh.resources[builtInPackageKey] = c.bytes;
        EXPECT_EQ(startFresh(fresh), 0) << c.name;
        expectFailedStart(fresh, c.message);
    }
}

TEST_F(AppTest, MissingResourceOrWindowEndsStartupWithAMessage) {
    fake::FakePlatform noResource;
    EXPECT_EQ(startFresh(noResource), 0);
    expectFailedStart(noResource,
                      "no show to play: name a show package or a folder of pictures on the "
                      "command line");

    fake::FakePlatform noWindow;
    noWindow.failWindowCreation = true;
    // The package is a good one, so the window is the only thing left that can fail.
    noWindow.resources[builtInPackageKey] = writePackage(contentsOf(1)).bytes;
    EXPECT_EQ(startFresh(noWindow), 0);
    expectFailedStart(noWindow, "cannot make the main window");
}

// The built-in show has one slide and the file two, so title and count tell which was played. The
// path holds a space and no quotes, yet must be taken as one name.
TEST_F(AppTest, CommandLineNamesThePackageFile) {
    PackageContents other = contentsOf(2);
    other.title = "From a file";
    platform.files["/shows/my show.pkg"] = writePackage(other).bytes;
    ASSERT_EQ(startWithBytes(writePackage(contentsOf(1)).bytes, "/shows/my show.pkg"), 1);
    EXPECT_EQ(platform.title, "From a file");
    EXPECT_EQ(show().slideCount(), 2);
    EXPECT_TRUE(platform.failures.empty());
}

TEST_F(AppTest, AFileThatCannotBePlayedEndsStartupWithAMessage) {
    struct Case {
        std::string path;
        // An empty message marks the missing file, whose text is put together from the path in the
        // loop.
        std::optional<FileOpenResult> failure;  // none: the file holds the bytes
        std::vector<std::uint8_t> bytes;
        std::string message;
    };
    const std::vector<Case> cases{
        {"/shows/missing.pkg", std::nullopt, {}, ""},
        {"/shows/locked.pkg", FileOpenResult::AccessDenied, {},
         "cannot open /shows/locked.pkg: permission denied"},
        {"/shows/huge.pkg", FileOpenResult::TooBig, {},
         "cannot open /shows/huge.pkg: too big for a show package"},
        {"/shows/notes.txt", std::nullopt, {'h', 'e', 'l', 'l', 'o', '\n'},
         "/shows/notes.txt is not a show package"},
    };
    for (const Case& c : cases) {
        fake::FakePlatform fresh;
        // With a playable show at hand, falling back to it would return 1 and fail the case.
        fresh.resources[builtInPackageKey] = writePackage(contentsOf(1)).bytes;  // never played
        if (c.failure) {
            fresh.fileFailures[c.path] = *c.failure;
        } else if (!c.bytes.empty()) {
            // The missing file matches neither branch: it has no failure and no bytes, so nothing
            // is registered under its path.
            fresh.files[c.path] = c.bytes;
        }
        EXPECT_EQ(startFresh(fresh, c.path), 0) << c.path;
        expectFailedStart(fresh, c.message.empty() ? "cannot open " + c.path + ": no such file" : c.message);
    }
}

TEST_F(AppTest, ACarriedShowPlaysInsteadOfTheBuiltInOne) {
    PackageContents carried = contentsOf(3);
    carried.title = "Carried";
    platform.carriedState = CarriedPackage::State::Found;
    platform.carriedBytes = writePackage(carried).bytes;
    ASSERT_EQ(startWithBytes(writePackage(contentsOf(1)).bytes), 1);
    EXPECT_EQ(platform.title, "Carried");
    EXPECT_EQ(show().slideCount(), 3);
}

TEST_F(AppTest, ACarriedShowThatCannotBeReadIsNeverReplacedByTheBuiltInOne) {
    const std::string exe = "C:\\Shows\\holiday.exe";
    struct Case {
        CarriedPackage::State state;
        FileOpenResult openResult;
        std::vector<std::uint8_t> bytes;
        std::string message;
    };
    std::vector<std::uint8_t> cut = writePackage(contentsOf(2)).bytes;
    // The header still gives the full length. A package of 500 bytes would now hold 490, and the
    // message adds the 10 back to name the 500.
    cut.resize(cut.size() - 10);
    const std::vector<Case> cases{
        {CarriedPackage::State::Damaged, FileOpenResult::Opened, {},
         exe + " is a damaged show package: its trailer names more bytes than lie in front of it"},
        {CarriedPackage::State::Unreadable, FileOpenResult::AccessDenied, {},
         "cannot open " + exe + ": permission denied"},
        {CarriedPackage::State::Found, FileOpenResult::Opened, {1, 2, 3, 4, 5},
         exe + " is not a show package"},
        {CarriedPackage::State::Found, FileOpenResult::Opened, cut,
         exe + " is a damaged show package: it holds " + std::to_string(cut.size()) +
             " bytes where its header says " + std::to_string(cut.size() + 10) + " (cut short)"},
    };
    for (const Case& c : cases) {
        fake::FakePlatform fresh;
        fresh.resources[builtInPackageKey] = writePackage(contentsOf(1)).bytes;
        fresh.executablePath = exe;
        fresh.carriedState = c.state;
        // This gives the reason in the Unreadable case, where AccessDenied becomes "permission
        // denied".
        fresh.carriedOpenResult = c.openResult;
        fresh.carriedBytes = c.bytes;
        EXPECT_EQ(startFresh(fresh), 0) << c.message;
        expectFailedStart(fresh, c.message);
    }
}

// Bytes after a program's image without a trailer: a bare player says its show executable is
// damaged; a player with a built-in show plays that.
TEST(Startup, BytesAfterTheProgramAreADamagedShowExecutable) {
    fake::FakePlatform bare;
    bare.executablePath = "C:\\Shows\\holiday.exe";
    bare.carriedState = CarriedPackage::State::Trailing;
    bare.carriedExtraBytes = 4096;
    EXPECT_EQ(startFresh(bare), 0);
    expectFailedStart(bare, "C:\\Shows\\holiday.exe is a damaged show executable: the 4096 "
                            "bytes after the program are no show; get the show again");

    // Trailing bytes do not stop a player that has a built-in show, unlike the Damaged, Unreadable
    // and unplayable Found cases above, which end start-up even with one.
    fake::FakePlatform full;
    full.resources[builtInPackageKey] = writePackage(contentsOf(1)).bytes;
    full.carriedState = CarriedPackage::State::Trailing;
    EXPECT_EQ(startFresh(full), 1);
}

TEST_F(AppTest, EmptyShowShowsNothingAndIgnoresNavigation) {
    ASSERT_EQ(start(contentsOf(0)), 1);
    EXPECT_EQ(show().currentIndex(), -1);
    EXPECT_EQ(platform.controlImage(pictureControlId), nullptr);
    EXPECT_EQ(caption(), "");
    platform.click(playStopButtonId);  // stop, so that previous and next are visible
    platform.click(nextButtonId);
    platform.click(previousButtonId);
    // This click sets the show playing again, so the ticks that follow try to advance it rather
    // than pass over a stopped show.
    platform.click(playStopButtonId);
    ticks(30);
    EXPECT_EQ(show().currentIndex(), -1);
    EXPECT_EQ(platform.bitmapsCreated, 0);
    EXPECT_EQ(caption(), "");
}

TEST_F(AppTest, ClosingStopsTheTimerAndPostsOneQuit) {
    ASSERT_EQ(start(contentsOf(2)), 1);
    app->mainWindowProc({WindowMessage::Close, 0, 0});
    // A second close must not post another quit, so the count stays at one.
    app->mainWindowProc({WindowMessage::Close, 0, 0});
    EXPECT_EQ(platform.quitPosts, 1);
    EXPECT_EQ(platform.quitCode, 0);
    EXPECT_TRUE(platform.timers.empty());
}

TEST_F(AppTest, ShutdownStopsThePlayingClip) {
    PackageContents contents = contentsOf(1);
    contents.slides[0].sound = secondsClip(0, 5);
    ASSERT_EQ(start(contents), 1);
    // Without this check the test could pass with no clip ever started, since the device would be
    // null before and after.
    ASSERT_NE(platform.device, nullptr);
    // Destroying the app alone leaves the fixture's platform alive, so its sound records can still
    // be read.
    app.reset();
    EXPECT_EQ(platform.device, nullptr);
    EXPECT_EQ(platform.closesWithQueue, 0);
    EXPECT_EQ(platform.waveCalls.back(), WaveCall::Close);
}

TEST(RunSlideShow, RunsUntilTheWindowIsClosed) {
    fake::FakePlatform platform;
    platform.resources[builtInPackageKey] = writePackage(contentsOf(2)).bytes;
    int turns = 0;
    // Each turn of the loop moves the clock on by 100, and the 25th asks for the close, after 2500
    // in all. The count must stay at 25, so the loop may not take another turn once closed.
    platform.loopScript = [&] {
        platform.advance(100);
        if (++turns == 25) platform.requestClose();
    };
    EXPECT_EQ(runSlideShow(platform, ""), 0);
    EXPECT_EQ(turns, 25);
    EXPECT_TRUE(platform.windowDestroyed);

    fake::FakePlatform refused;
    // The exit code runs opposite to initInstance: a refused start, 0 there, comes out as 1 here,
    // and a normal run as 0.
    EXPECT_EQ(runSlideShow(refused, ""), 1);
    EXPECT_FALSE(refused.windowVisible);
    EXPECT_EQ(refused.failures.size(), 1u);
}

}  // namespace
}  // namespace slideshow::testing
