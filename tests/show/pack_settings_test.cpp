// slideshow-pack and the settings block: create's options and defaults, list and check, set on
// an existing package, and extract writing what create needs to build the package again.

#include "pack_tool_fixture.h"
#include "show/appended_package.h"
#include "show/show_settings_block.h"

namespace slideshow {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Each test drives the tool as a separate process through run() and then checks what it left on
// disk, either by decoding the settings block with the library's own reader or by comparing whole
// files byte for byte. Files go under the test's private root_, so the tests can all use names
// such as show.pkg without meeting each other.
class PackSettings : public PackTool {
protected:
    // photos/ with a.jpg (caption "first") and b.jpg.
    fs::path makePhotos() {
        const fs::path photos = root_ / "photos";
        // Succeeds when the folder already exists, so a test may call makePhotos twice, as
        // CreateTakesEverySetting does.
        fs::create_directories(photos);
        writeFile(photos / "a.jpg", greyJpeg(16, 12, 10));
        writeText(photos / "a.txt", "first");
        writeFile(photos / "b.jpg", greyJpeg(12, 16, 90));
        return photos;
    }
    ShowSettings settingsOf(const fs::path& package) {
        const auto bytes = readFile(package);
        const auto accepted = ShowPackage::accept(bytes);
        EXPECT_TRUE(accepted);
        const SettingsBlockRead read = readSettingsBlock(*accepted);
        // Requiring the found state keeps a missing or ignored block from passing as a set of
        // fallback settings.
        EXPECT_EQ(read.state, SettingsBlockRead::State::found) << read.problem;
        return read.settings;
    }
};

TEST_F(PackSettings, CreateWritesTheDefaultsAndListShowsThem) {
    const fs::path out = root_ / "show.pkg";
    const RunResult created = run({"create", "-q", "-o", out.string(), makePhotos().string()});
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(settingsOf(out), ShowSettings{});
    const RunResult listed = run({"list", out.string()});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // Each expected text ends in a newline so that the whole value is matched: "fade:0.5\n" is not
    // found in a line reading fade:0.55.
    for (const char* line : {"settings block: version 1\n", "placement: fit\n",
                             "background: #000000\n", "transition: fade:0.5\n",
                             "without focus: plays on\n"}) {
        EXPECT_TRUE(contains(listed.out, line)) << listed.out;
    }
    // With --strict a warning makes the status 1, so 0 here means that check had nothing to warn
    // of.
    const RunResult checked = run({"check", "--strict", out.string()});
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_TRUE(contains(checked.out, "settings block: version 1, well formed")) << checked.out;
}

TEST_F(PackSettings, CreateTakesEverySetting) {
    const fs::path out = root_ / "show.pkg", times = root_ / "times.txt";
    // The comment line and the blank line must be skipped, and a.jpg is left out on purpose to see
    // what a slide without a time gets.
    writeText(times, "# seconds per slide\n\nb.jpg 0.25\n");
    const RunResult created =
        run({"create", "-q", "-o", out.string(), "--placement", "centre", "--background",
             "#1020Ff", "--transition", "fade:1.25", "--pause-without-focus", "--times",
             times.string(), makePhotos().string()});
    ASSERT_EQ(created.status, 0) << created.err;
    ShowSettings expected;
    expected.placement = SlidePlacement::centre;
    expected.background = {0x10, 0x20, 0xFF};
    // Fades and slide times are held in hundredths of a second: 1.25 becomes 125, and 0.25 becomes
    // 25 below.
    expected.fadeSteps = 125;
    expected.playWithoutFocus = false;
    // Times go by slide position. b.jpg is slide 1, so a.jpg at position 0 needs a 0, meaning no
    // time of its own, to hold its place.
    expected.slideTimes = {0, 25};
    EXPECT_EQ(settingsOf(out), expected);
    const RunResult listed = run({"list", out.string()});
    EXPECT_TRUE(contains(listed.out, "1: \"b.jpg\", caption none")) << listed.out;
    EXPECT_TRUE(contains(listed.out, ", time 0.25 s\n")) << listed.out;
    EXPECT_TRUE(contains(listed.out, "without focus: pauses\n")) << listed.out;

    // Writes over the package of the first run, so the values read back below also show that
    // create replaces an existing output.
    const RunResult none = run({"create", "-q", "-o", out.string(), "--transition", "none",
                                "--placement", "stretch", makePhotos().string()});
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(settingsOf(out).transition, SlideTransition::none);
    EXPECT_EQ(settingsOf(out).placement, SlidePlacement::stretch);
}

TEST_F(PackSettings, BadSettingsWriteNothing) {
    const fs::path out = root_ / "show.pkg", times = root_ / "times.txt";
    const fs::path photos = makePhotos();
    struct Case {
        std::vector<std::string> options;
        std::string timesText;
        std::string message;
    };
    // The message is only a part of what the tool prints. The two fades lie just outside the
    // accepted range, zero and above 10 seconds, and 1.234 is refused because it is finer than a
    // hundredth of a second.
    const std::vector<Case> cases = {
        {{"--placement", "tile"}, "", "bad placement 'tile'"},
        {{"--background", "black"}, "", "bad background 'black'"},
        {{"--background", "#12345g"}, "", "bad background"},
        {{"--transition", "fade:0"}, "", "bad transition 'fade:0'"},
        {{"--transition", "fade:11"}, "", "at most 10"},
        {{"--transition", "wipe"}, "", "bad transition 'wipe'"},
        {{"--times", times.string()}, "c.jpg 2\n", "no slide of the show is named \"c.jpg\""},
        {{"--times", times.string()}, "a.jpg 1.234\n", "bad time '1.234'"},
        {{"--times", times.string()}, "a.jpg\n", "give a picture's name and its time"},
    };
    for (const Case& c : cases) {
        // The options hold only the path of the times file, so its text has to be in place before
        // each run. Cases without --times get an empty file that the tool is not told about.
        writeText(times, c.timesText);
        std::vector<std::string> arguments = {"create", "-q", "-o", out.string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(photos.string());
        const RunResult result = run(arguments);
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_TRUE(contains(result.err, c.message)) << result.err;
        // All cases share one output path that no run may create, so a file left by one case would
        // fail the later ones too.
        EXPECT_FALSE(fs::exists(out)) << c.message;
    }
}

TEST_F(PackSettings, SetChangesOnlyWhatItIsToldAndCheckAcceptsTheResult) {
    // A package without a block plays with the classic settings; set keeps those it is not
    // told to change.
    const fs::path plain = root_ / "plain.pkg";
    // Built with the library, because create writes a block even when it is given no setting.
    PackageContents contents;
    contents.slides.push_back({"a.jpg", std::nullopt, greyJpeg(8, 8, 1), {}});
    contents.slides.push_back({"b.jpg", std::nullopt, greyJpeg(8, 8, 2), {}});
    const std::vector<std::uint8_t> original = writePackage(contents).bytes;
    writeFile(plain, original);
    const fs::path copy = root_ / "copy.pkg";
    const RunResult elsewhere =
        run({"set", "-o", copy.string(), "--transition", "fade:2", plain.string()});
    ASSERT_EQ(elsewhere.status, 0) << elsewhere.err;
    EXPECT_EQ(readFile(plain), original);
    // Start from the settings of a package without a block, not from ShowSettings{}: the two
    // differ, for instance in placement, which is stretch without a block and fit by default.
    ShowSettings expected = settingsWithoutBlock();
    expected.transition = SlideTransition::crossFade;
    expected.fadeSteps = 200;
    EXPECT_EQ(settingsOf(copy), expected);

    const fs::path times = root_ / "times.txt";
    writeText(times, "a.jpg 3\n");
    const RunResult inPlace = run({"set", "--placement", "fit", "--play-without-focus",
                                   "--times", times.string(), copy.string()});
    ASSERT_EQ(inPlace.status, 0) << inPlace.err;
    expected.placement = SlidePlacement::fit;
    expected.playWithoutFocus = true;
    // Only the first slide has a time, 3 seconds or 300, and the list stops there: b.jpg, which
    // follows without one, gets no trailing 0.
    expected.slideTimes = {300};
    EXPECT_EQ(settingsOf(copy), expected);
    // Measured against the package without a block. The copy already had a block from the first
    // set, so this run must replace it rather than add to it.
    EXPECT_EQ(readFile(copy).size(), original.size() + 16 + 4 + 20);  // one block, not two
    const RunResult checked = run({"check", "--strict", copy.string()});
    EXPECT_EQ(checked.status, 0) << checked.err;

    ASSERT_EQ(run({"set", "--clear-times", copy.string()}).status, 0);
    expected.slideTimes.clear();
    EXPECT_EQ(settingsOf(copy), expected);
    ASSERT_EQ(run({"set", "--remove", copy.string()}).status, 0);
    // Removing the block gives back the exact starting bytes, which shows that none of the set
    // runs touched the rest of the package.
    EXPECT_EQ(readFile(copy), original);

    // Naming no change is a usage error with status 2, apart from the status 1 of a bad value
    // below.
    EXPECT_EQ(run({"set", copy.string()}).status, 2);
    const RunResult bad = run({"set", "--background", "#zzzzzz", copy.string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(contains(bad.err, "nothing was written")) << bad.err;
    // This run works in place, so a refused value must leave the existing file as it was.
    EXPECT_EQ(readFile(copy), original);
}

TEST_F(PackSettings, CheckWarnsOfADamagedBlockButTheShowStillPlays) {
    const fs::path out = root_ / "show.pkg";
    ASSERT_EQ(run({"create", "-q", "-o", out.string(), makePhotos().string()}).status, 0);
    std::vector<std::uint8_t> bytes = readFile(out);
    // Counted back from the end of the file, where the block lies. XOR with 0xFF changes the byte
    // whatever it held, and the stored checksum is left alone so that it no longer matches.
    bytes[bytes.size() - settingsTrailerSize - 16] ^= 0xFF;  // the placement byte
    writeFile(out, bytes);
    const RunResult checked = run({"check", out.string()});
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_TRUE(contains(checked.err, "warning: the settings block's checksum does not match; "
                                      "the players ignore it"))
        << checked.err;
    EXPECT_EQ(run({"check", "--strict", out.string()}).status, 1);
    const RunResult listed = run({"list", out.string()});
    EXPECT_TRUE(contains(listed.out, "settings block: ignored: ")) << listed.out;
    // create wrote fit, so stretch shows that the whole block is dropped in favour of the settings
    // of a package without one.
    EXPECT_TRUE(contains(listed.out, "placement: stretch\n")) << listed.out;
}

TEST_F(PackSettings, ExtractWritesWhatCreateNeedsToBuildTheSamePackage) {
    const fs::path out = root_ / "show.pkg", times = root_ / "times.txt";
    writeText(times, "a.jpg 2.5\n");
    // Nearly every option is given a value of its own, so that one lost by extract would show in
    // the final byte comparison. The title has a comma and spaces to test how it is written to the
    // options file.
    ASSERT_EQ(run({"create", "-q", "-o", out.string(), "--title", "Holiday, day 2", "--size",
                   "640x480", "--delay", "3.5", "--no-sync", "--placement", "centre",
                   "--background", "#336699", "--transition", "fade:0.75", "--times",
                   times.string(), makePhotos().string()})
                  .status,
              0);
    const fs::path folder = root_ / "extracted";
    const RunResult extracted = run({"extract", out.string(), folder.string()});
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    // Only slides with their own time are listed, and 250 hundredths is printed as 2.5 with no
    // trailing zero.
    EXPECT_EQ(readText(folder / "slide-times.txt"), "a.jpg 2.5\n");
    const std::string options = readText(folder / "create-options.txt");
    // The title stands unquoted, its value running to the end of the line.
    EXPECT_TRUE(contains(options, "--title Holiday, day 2\n")) << options;

    // From elsewhere: the times file is found beside the options file.
    const fs::path again = root_ / "again.pkg";
    const RunResult rebuilt = run({"create", "-q", "-o", again.string(), "--options",
                                   (folder / "create-options.txt").string(), folder.string()});
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.err;
    // Equality of the whole files also needs the pictures and captions to come out unchanged, and
    // create to give the same bytes for the same input.
    EXPECT_EQ(readFile(again), readFile(out));
}

TEST_F(PackSettings, EmbedAndExportHtmlCarryTheBlock) {
    const fs::path out = root_ / "show.pkg", player = root_ / "player.exe";
    ASSERT_EQ(run({"create", "-q", "-o", out.string(), "--placement", "centre",
                   makePhotos().string()})
                  .status,
              0);
    writeText(player, "MZ stand-in player");
    const fs::path carrying = root_ / "show.exe";
    const RunResult embedded =
        run({"embed", "-o", carrying.string(), "--player", player.string(), out.string()});
    ASSERT_EQ(embedded.status, 0) << embedded.err;
    const std::vector<std::uint8_t> executable = readFile(carrying);
    const auto carried = findAppendedPackage(executable);
    // Copied into a vector so that it can be compared directly with what readFile returns.
    const std::vector<std::uint8_t> package(carried.begin(), carried.end());
    EXPECT_EQ(package, readFile(out));

    const fs::path page = root_ / "show.html", webPlayer = root_ / "player.js";
    writeText(webPlayer, "/* stand-in web player */");
    const RunResult exported = run({"export-html", "-o", page.string(), "--web-player",
                                    webPlayer.string(), out.string()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // The page holds the package whole, block and all.
    std::string base64;
    const std::vector<std::uint8_t> bytes = readFile(out);
    static const char* digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Encodes whole groups of three bytes; a last group of one or two is left out, since base64
    // would pad it. Bytes 4D 61 6E make v 0x4D616E, whose six-bit parts 19, 22, 5 and 46 give
    // "TWFu". Writing the test as i + 3 <= size avoids an unsigned subtraction that would wrap on
    // a very short file.
    for (std::size_t i = 0; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) base64 += digits[(v >> shift) & 63];
    }
    // The search is for one unbroken run, so the page must hold the text without line breaks.
    EXPECT_TRUE(contains(readText(page), base64));
}

}  // namespace
}  // namespace slideshow
