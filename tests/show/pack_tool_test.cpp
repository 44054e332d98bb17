// The slideshow-pack tool, run as a user runs it.

#include "pack_tool_fixture.h"

namespace slideshow {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Runs slideshow-pack through the shell and judges it by its exit status, its messages and the
// files it leaves. Shows are either made with create from the fixture's picture folder, or
// assembled as PackageContents and written with writePackage when a test needs damaged or unusual
// slides. These packages then go to list, check or extract, and some are opened with ShowPackage
// to inspect their fields. Status 0 stands for success, 1 for bad input or faults found, and 2 for
// a malformed command line. Later steps of a test often read what earlier ones wrote in root_, so
// their order matters.
TEST_F(PackTool, CreateExtractCreateGivesTheSameBytes) {
    const fs::path pictures = makePictureFolder();
    const std::vector<std::string> options = {"--title", "Harbour", "--size", "640x480",
                                              "--delay", "2.5",     "--no-sync"};
    // Both runs share one set of options, because the title, size, delay and sync setting must be
    // equal for the two packages to match byte for byte.
    auto create = [&](const fs::path& out, const fs::path& input) {
        std::vector<std::string> arguments = {"create", "-o", out.string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(input.string());
        return run(arguments);
    };
    const RunResult first = create(root_ / "first.show", pictures);
    ASSERT_EQ(first.status, 0) << first.err;

    const auto bytes = readFile(root_ / "first.show");
    const auto package = ShowPackage::accept(bytes);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->header().title(), "Harbour");
    EXPECT_EQ(package->header().defaultWidth(), 640);
    EXPECT_EQ(package->header().defaultHeight(), 480);
    // The header counts in tenths of the value given, so --delay 2.5 is stored as 25.
    EXPECT_EQ(package->header().delayTicks(), 25);
    EXPECT_EQ(package->header().synchronize(), 0);
    const auto slides = package->slides();
    ASSERT_EQ(slides.size(), 3u);
    // The slides are in name order, although the fixture writes b.jpg before a.jpg. Its notes.md
    // is not a picture and adds no slide.
    EXPECT_EQ(slides[0].name, "a.jpg");
    EXPECT_EQ(slides[1].name, "b.jpg");
    // The caption file ends in a line break, which create drops. extract writes the caption
    // without one, and the second create must read the same text from that.
    EXPECT_EQ(slides[1].caption, "Harbour at dawn");
    EXPECT_EQ(slides[1].sound.size(), fs::file_size(pictures / "b.mp1"));
    EXPECT_EQ(slides[2].name, "c.jpeg");
    EXPECT_FALSE(slides[2].hasCaption);

    const RunResult extracted = run({"extract", (root_ / "first.show").string(),
                                     (root_ / "out").string()});
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    EXPECT_EQ(readFile(root_ / "out" / "b.jpg"), readFile(pictures / "b.jpg"));
    EXPECT_EQ(readText(root_ / "out" / "b.txt"), "Harbour at dawn");
    EXPECT_EQ(readFile(root_ / "out" / "b.mp1"), readFile(pictures / "b.mp1"));
    EXPECT_EQ(readFile(root_ / "out" / "c.mp3"), readFile(pictures / "c.mp3"));
    // A slide without a caption gets no text file at all, not an empty one.
    EXPECT_FALSE(fs::exists(root_ / "out" / "a.txt"));

    // The second show is built from the extracted files, so equal bytes show that pictures,
    // captions, clips and slide order survive the round trip.
    const RunResult second = create(root_ / "second.show", root_ / "out");
    ASSERT_EQ(second.status, 0) << second.err;
    // Comparing inside EXPECT_TRUE keeps a failure short, where EXPECT_EQ would print the contents
    // of both vectors.
    EXPECT_TRUE(readFile(root_ / "second.show") == bytes);
}

// No options are given, so the header must hold the tool's defaults, among them a delay of 10
// ticks, which is --delay 1. Files named one by one are not sorted, unlike the contents of a
// folder.
TEST_F(PackTool, CreateDefaultsAndExplicitFiles) {
    const fs::path pictures = makePictureFolder();
    const fs::path out = root_ / "show.pkg";
    const RunResult created =
        run({"create", "-o", out.string(), (pictures / "c.jpeg").string(),
             (pictures / "a.jpg").string()});
    ASSERT_EQ(created.status, 0) << created.err;
    const auto bytes = readFile(out);
    const auto package = ShowPackage::accept(bytes);
    ASSERT_TRUE(package);
    const PackageHeader header = package->header();
    EXPECT_EQ(header.title(), "SlideShow");
    EXPECT_EQ(header.defaultWidth(), 800);
    EXPECT_EQ(header.defaultHeight(), 600);
    EXPECT_EQ(header.delayTicks(), 10);
    EXPECT_EQ(header.synchronize(), 1);
    EXPECT_EQ(header.headerColor(), 0x00FFFFFFu);
    const auto slides = package->slides();
    ASSERT_EQ(slides.size(), 2u);
    EXPECT_EQ(slides[0].name, "c.jpeg");  // in the order given
    EXPECT_EQ(slides[1].name, "a.jpg");
}

TEST_F(PackTool, ErrorsLeaveNoOutput) {
    const fs::path pictures = makePictureFolder();
    // This file has the right extension but the wrong content, so it must be refused for its bytes
    // and not for its name.
    writeText(root_ / "fake.jpg", "plain text");
    fs::create_directory(root_ / "empty");
    const std::string good = (pictures / "a.jpg").string();
    struct Case {
        std::vector<std::string> arguments;  // after "create -o OUT"
        const char* message;
    };
    // Each row has a single fault. The rows about options end with a good picture, so the message
    // cannot come from the input. The delay 1.25 is refused because it is finer than a tenth.
    const Case cases[] = {
        {{(root_ / "missing.jpg").string()}, "no such file"},
        {{(root_ / "fake.jpg").string()}, "not a JPEG"},
        {{(root_ / "empty").string()}, "no .jpg or .jpeg"},
        {{"--title", std::string(80, 't'), good}, "title"},
        {{"--size", "0x600", good}, "bad size"},
        {{"--size", "800", good}, "bad size"},
        {{"--size", "800x-600", good}, "bad size"},
        {{"--delay", "-1", good}, "bad delay"},
        {{"--delay", "1.25", good}, "bad delay"},
        {{"--delay", "soon", good}, "bad delay"},
    };
    const fs::path out = root_ / "out.show";
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"create", "-o", out.string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const RunResult result = run(arguments);
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(out)) << c.message;
        // The three entries are pictures, fake.jpg and empty. runShell has already removed its own
        // output files, so a fourth entry could only come from the tool.
        EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 3)
            << "a temporary file was left behind";
    }

    // A failed create leaves an earlier file alone.
    writeText(out, "earlier");
    // The earlier file is written after the loop, since the loop requires that out does not exist.
    // An input that fails must leave its text untouched.
    EXPECT_EQ(run({"create", "-o", out.string(), (root_ / "fake.jpg").string()}).status, 1);
    EXPECT_EQ(readText(out), "earlier");
}

TEST_F(PackTool, WrongUsageGivesUsageAndStatusTwo) {
    // In order: no command, an unknown command, no -o, no input, an unknown option, an option
    // without its value, list without a package, extract without a folder, and check with one
    // argument too many. The test makes none of the files named here, so the status of 2 has to
    // follow from the arguments alone.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"create", "a.jpg"},
        {"create", "-o", "out.show"},
        {"create", "-o", "out.show", "--colour", "red", "a.jpg"},
        {"create", "-o", "out.show", "a.jpg", "--title"},
        {"list"},
        {"extract", "show.pkg"},
        {"check", "a", "b"},
    };
    for (const auto& arguments : cases) {
        const RunResult result = run(arguments);
        EXPECT_EQ(result.status, 2) << ::testing::PrintToString(arguments);
        EXPECT_NE(result.err.find("usage: slideshow-pack create"), std::string::npos);
    }
}

TEST_F(PackTool, ListShowsHeaderAndSlides) {
    const fs::path pictures = makePictureFolder();
    const fs::path out = root_ / "show.pkg";
    ASSERT_EQ(run({"create", "-o", out.string(), "--title", "Sea", pictures.string()}).status, 0);
    const RunResult listed = run({"list", out.string()});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("title: \"Sea\""), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("slides: 3"), std::string::npos) << listed.out;
    // The expected sizes are read from the input files, so the test does not depend on how many
    // bytes the encoder produces.
    const std::string clip = std::to_string(fs::file_size(pictures / "b.mp1"));
    const std::string picture = std::to_string(fs::file_size(pictures / "b.jpg"));
    // Slides are numbered from 0 in name order, which makes b.jpg number 1.
    EXPECT_NE(listed.out.find("1: \"b.jpg\", caption \"Harbour at dawn\", picture " + picture +
                              " bytes, clip " + clip + " bytes"),
              std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find("0: \"a.jpg\", caption none"), std::string::npos) << listed.out;
}

TEST_F(PackTool, CheckNamesTheSlideAndTheFault) {
    PackageContents contents;
    contents.slides.push_back(testing::slide("good.jpg", std::nullopt, "", ""));
    contents.slides.back().picture = greyJpeg(8, 8, 0);
    contents.slides.push_back(testing::slide("text.jpg", std::nullopt, "hello", ""));
    // These bytes open like a JPEG, so the slide is not refused for its first bytes as text.jpg
    // is. Its fault comes from the length changed below.
    contents.slides.push_back(testing::slide("cut.jpg", std::nullopt, "\xFF\xD8xyz", ""));
    auto bytes = writePackage(contents).bytes;
    const fs::path good = root_ / "good.pkg", bad = root_ / "bad.pkg";
    PackageContents fine;
    // The good package holds a copy of slide 0 alone, the slide that must also go unmentioned when
    // the bad package is checked.
    fine.slides.push_back(contents.slides[0]);
    writeFile(good, writePackage(fine).bytes);
    // The last picture's length now runs past the end.
    testing::setWord(bytes, testing::bodyOffsetOf(bytes, 2) + 4 + 8 + 4, 1000);
    writeFile(bad, bytes);

    const RunResult ok = run({"check", good.string()});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_NE(ok.out.find("ok, 1 slides"), std::string::npos) << ok.out;

    // Both faults must appear in one run, so check has to go on after the first bad slide.
    const RunResult checked = run({"check", bad.string()});
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.err.find("slide 1 (text.jpg): picture: not a JPEG"), std::string::npos)
        << checked.err;
    EXPECT_NE(checked.err.find("slide 2: its picture runs past the end"), std::string::npos)
        << checked.err;
    EXPECT_EQ(checked.err.find("slide 0"), std::string::npos) << checked.err;

    bytes.push_back(0);  // the size word no longer matches
    writeFile(bad, bytes);
    // With the size word wrong the file is refused as a whole, so even list, which can mark single
    // slides as unreadable, has no slides to show.
    for (const char* command : {"check", "list"}) {
        const RunResult refused = run({command, bad.string()});
        EXPECT_EQ(refused.status, 1) << command;
        EXPECT_NE(refused.err.find("not a show package"), std::string::npos) << refused.err;
    }
}

TEST_F(PackTool, ClipsThatDoNotDecodeAreNamed) {
    const fs::path pictures = makePictureFolder();
    // The clip belongs to a.jpg because the two share the name before the extension.
    writeText(pictures / "a.mp2", "plain words, no audio at all");
    const fs::path out = root_ / "show.pkg";
    const RunResult refused = run({"create", "-o", out.string(), pictures.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("a.mp2"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("does not decode"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(out));

    // create refuses such clips, so the package for check is assembled directly. It can use the
    // same path, because the failed create left nothing there.
    PackageContents contents;
    contents.slides.push_back(testing::slide("sound.jpg", std::nullopt, "", ""));
    contents.slides.back().picture = greyJpeg(8, 8, 0);
    contents.slides.back().sound = vector("l2-fl13.bit");
    contents.slides.push_back(contents.slides.back());
    contents.slides.back().name = "noise.jpg";
    // An MPEG audio frame starts with a 0xFF byte, and 3000 bytes of 0x5A contain none, so no
    // frame can be found. The picture is copied from slide 0 and stays good.
    contents.slides.back().sound.assign(3000, 0x5A);
    writeFile(out, writePackage(contents).bytes);
    const RunResult checked = run({"check", out.string()});
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.err.find("slide 1 (noise.jpg): clip:"), std::string::npos) << checked.err;
    EXPECT_EQ(checked.err.find("slide 0"), std::string::npos) << checked.err;
}

TEST_F(PackTool, ExtractWritesNothingOutsideItsFolder) {
    const fs::path absolute = root_ / "absolute.jpg";
    PackageContents contents;
    for (const std::string& name :
         {std::string("../escaped.jpg"), absolute.string(), std::string("sub/inner.jpg"),
          std::string(".."), std::string(""), std::string("..\\back.jpg"),
          std::string("same.jpg"), std::string("same.jpg"), std::string("x.jpg\n")}) {
        // The slides differ in name alone. Each has a caption and a clip as well, so the files
        // derived from the name are put to the same test as the picture.
        contents.slides.push_back(testing::slide(name, "caption", "\xFF\xD8picture", "clip"));
    }
    const fs::path package = root_ / "hostile.pkg";
    writeFile(package, writePackage(contents).bytes);
    const fs::path out = root_ / "deep" / "out";
    const RunResult extracted = run({"extract", package.string(), out.string()});
    // Unusable names are not failures: the slides are written under other names, the change is
    // reported and the status stays 0.
    EXPECT_EQ(extracted.status, 0) << extracted.err;

    // Outside the folder there is only what the test made.
    std::vector<std::string> outside;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
        // Everything under out is left out of the list. Its parent folder deep, which extract has
        // to create, is not under it and is therefore expected below.
        if (!entry.path().string().starts_with(out.string())) {
            outside.push_back(fs::relative(entry.path(), root_).string());
        }
    }
    // Directory iteration has no defined order, so the list is sorted before it is compared.
    std::sort(outside.begin(), outside.end());
    EXPECT_EQ(outside, (std::vector<std::string>{"deep", "hostile.pkg"}));

    // Inside it every slide has its own plain files.
    std::size_t pictures = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        // The iteration does not descend, so a folder made for sub/inner.jpg would show up here as
        // an entry that is not a regular file.
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
        pictures += entry.path().extension() == ".jpg" ? 1 : 0;
    }
    // Nine slides must give nine .jpg files. The two named same.jpg therefore need different
    // names, or one would overwrite the other and the count would be 8.
    EXPECT_EQ(pictures, contents.slides.size());
    EXPECT_TRUE(fs::exists(out / "same.jpg"));
    EXPECT_TRUE(fs::exists(out / "same.txt"));
    // A slide whose name cannot be used is called after its number, so ../escaped.jpg in slide 0
    // becomes slide-0.jpg.
    EXPECT_TRUE(fs::exists(out / "slide-0.jpg"));
    EXPECT_NE(extracted.err.find("slide 0: its name \"../escaped.jpg\""), std::string::npos)
        << extracted.err;
    // Control bytes from a package reach the terminal escaped.
    EXPECT_NE(extracted.err.find("\"x.jpg\\x0A\""), std::string::npos) << extracted.err;
}

TEST_F(PackTool, ExtractDoesNotFollowALinkInItsFolder) {
    PackageContents contents;
    contents.slides.push_back(testing::slide("a.jpg", std::nullopt, "\xFF\xD8new", ""));
    const fs::path package = root_ / "show.pkg";
    writeFile(package, writePackage(contents).bytes);
    const fs::path out = root_ / "out", target = root_ / "target";
    fs::create_directory(out);
    writeText(target, "keep me");
    // Opening out/a.jpg for writing would follow the link and overwrite target. Without --force
    // the slide must fail instead and be named in the message.
    fs::create_symlink(target, out / "a.jpg");

    const RunResult extracted = run({"extract", package.string(), out.string()});
    EXPECT_EQ(extracted.status, 1);
    EXPECT_NE(extracted.err.find("a.jpg"), std::string::npos) << extracted.err;
    EXPECT_EQ(readText(target), "keep me");
}

TEST_F(PackTool, ExtractNamesClipsByTheirLayer) {
    PackageContents contents;
    const std::pair<const char*, const char*> clips[] = {
        {"l1-fl4.bit", "one.mp1"}, {"l2-fl13.bit", "two.mp2"}, {"l3-hecommon.bit", "three.mp3"}};
    for (const auto& [vectorName, clipName] : clips) {
        std::string name = clipName;
        // one.mp1 gives the slide name one.jpg. The package holds no clip name, so the extension
        // that extract chooses has to come from the clip's data.
        name = name.substr(0, name.find('.')) + ".jpg";
        contents.slides.push_back(testing::slide(name, std::nullopt, "\xFF\xD8", ""));
        contents.slides.back().sound = vector(vectorName);
    }
    // Behind an ID3v2 tag the layer is still found.
    std::vector<std::uint8_t> tagged = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 4, 'x', 'x', 'x', 'x'};
    const auto layer2 = vector("l2-fl13.bit");
    // The tag is a ten-byte header with a size field of 4, followed by four bytes, so the Layer II
    // data starts at offset 14.
    tagged.insert(tagged.end(), layer2.begin(), layer2.end());
    contents.slides.push_back(testing::slide("tagged.jpg", std::nullopt, "\xFF\xD8", ""));
    contents.slides.back().sound = tagged;

    const fs::path package = root_ / "clips.pkg";
    writeFile(package, writePackage(contents).bytes);
    ASSERT_EQ(run({"extract", package.string(), (root_ / "out").string()}).status, 0);
    for (const auto& [vectorName, clipName] : clips) {
        EXPECT_EQ(readFile(root_ / "out" / clipName), vector(vectorName)) << clipName;
    }
    // The extension follows the layer behind the tag, while the file keeps the tag itself: all
    // bytes of the clip are written.
    EXPECT_EQ(readFile(root_ / "out" / "tagged.mp2"), tagged);
}

}  // namespace
}  // namespace slideshow
