// slideshow-pack create on folders as cameras and phones leave them: names in any case,
// hidden files, sub-folders, bad files among good ones.

#include <sys/stat.h>

#include <chrono>

#include "pack_tool_fixture.h"

namespace slideshow {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Runs the slideshow-pack tool on folders made under root_ and checks its exit status, its
// messages and the package it wrote, which is read back through ShowPackage. makePhotoTree builds
// the mixed folder for the ordering test; the other tests lay out their own few files. Between
// them they cover the order of slides, companions found beside a picture, bad and oversized
// inputs, outputs that would overwrite an input, text encoding and progress display. A refusal is
// expected to exit with 1.
class PackCreate : public PackTool {
protected:
    // photos/ with names in mixed case and numbers of every length, hidden entries, companions
    // with upper-case extensions, and sub-folders two deep.
    fs::path makePhotoTree() {
        const fs::path photos = root_ / "photos";
        fs::create_directories(photos / "sub" / "inner");
        fs::create_directories(photos / ".thumbnails");
        int shade = 0;
        // Listed out of order, so that creation order can't pass for sorting. The shade rises from
        // 20 to 200, giving each picture its own grey.
        for (const char* name : {"IMG_10.jpg", "IMG_1.JPG", "img_2.jpeg", "IMG_100.JPG",
                                 "Img_3.JPG", "sub/b_10.jpg", "sub/B_2.JPG", "sub/inner/c.jpg",
                                 ".thumbnails/t.jpg", ".hidden.jpg"}) {
            writeFile(photos / name, greyJpeg(8, 8, shade += 20));
        }
        // Left out of the folder for its leading dot, whatever it contains.
        writeText(photos / "._IMG_1.JPG", "Mac OS X        \x00\x05\x16\x07");
        writeText(photos / "IMG_1.TXT", "First light\n");
        // vector() here is a function that takes a file name and gives the file's bytes, not
        // std::vector.
        writeFile(photos / "IMG_10.MP3", vector("l3-hecommon.bit"));
        return photos;
    }
};

TEST_F(PackCreate, FoldersGiveTheirPicturesInNaturalOrder) {
    const fs::path photos = makePhotoTree();
    const fs::path out = root_ / "show.pkg";
    const RunResult flat = run({"create", "-o", out.string(), photos.string()});
    ASSERT_EQ(flat.status, 0) << flat.err;
    // Case is ignored and runs of digits compare as numbers: 1, 2, 3, 10, 100. Plain byte order
    // would put IMG_10 and IMG_100 ahead of img_2.
    EXPECT_EQ(slideNames(out), (std::vector<std::string>{"IMG_1.JPG", "img_2.jpeg", "Img_3.JPG",
                                                         "IMG_10.jpg", "IMG_100.JPG"}));
    // .thumbnails counts as one entry; the picture inside it is not counted.
    EXPECT_TRUE(contains(flat.err, "left out 3 hidden entries (._IMG_1.JPG, .hidden.jpg, "
                                   ".thumbnails)"))
        << flat.err;
    // Only sub is counted, since without --recursive its own sub-folder is not looked into.
    EXPECT_TRUE(contains(flat.err, "left out 1 sub-folder (--recursive takes it in)")) << flat.err;

    const auto bytes = readFile(out);
    const auto slides = ShowPackage::accept(bytes)->slides();
    EXPECT_EQ(slides[0].caption, "First light");  // IMG_1.TXT
    EXPECT_EQ(slides[3].sound.size(), fs::file_size(photos / "IMG_10.MP3"));

    const RunResult deep = run({"create", "-o", out.string(), "--recursive", photos.string()});
    ASSERT_EQ(deep.status, 0) << deep.err;
    // Each folder is sorted by itself, its own pictures before those of its sub-folders: B_2
    // follows IMG_100 although b sorts before i. Slides are named without their folder, and
    // .thumbnails stays out here too.
    EXPECT_EQ(slideNames(out),
              (std::vector<std::string>{"IMG_1.JPG", "img_2.jpeg", "Img_3.JPG", "IMG_10.jpg",
                                        "IMG_100.JPG", "B_2.JPG", "b_10.jpg", "c.jpg"}));
    EXPECT_FALSE(contains(deep.err, "sub-folder")) << deep.err;

    // A folder that holds only folders says how to take them in.
    const RunResult parent = run({"create", "-o", out.string(), (photos / "sub").string()});
    ASSERT_EQ(parent.status, 0) << parent.err;
    fs::remove_all(photos / "sub" / "inner");
    for (const char* name : {"b_10.jpg", "B_2.JPG"}) fs::remove(photos / "sub" / name);
    fs::create_directory(photos / "sub" / "2025");
    const RunResult empty = run({"create", "-o", out.string(), (photos / "sub").string()});
    EXPECT_EQ(empty.status, 1);
    EXPECT_TRUE(contains(empty.err, "holds no .jpg or .jpeg pictures of its own (--recursive "
                                    "takes in its sub-folders)"))
        << empty.err;
}

TEST_F(PackCreate, SortByTimeTakesTheOldestFirst) {
    const fs::path photos = root_ / "photos";
    fs::create_directory(photos);
    const auto now = fs::file_time_type::clock::now();
    // The number is the age in hours, so the largest comes first: a (3), c (2), b (1). That
    // differs from name order, which shows that the times decided.
    const std::pair<const char*, int> taken[] = {{"a.jpg", 3}, {"b.jpg", 1}, {"c.jpg", 2}};
    for (const auto& [name, hoursAgo] : taken) {
        writeFile(photos / name, greyJpeg(8, 8, 0));
        fs::last_write_time(photos / name, now - std::chrono::hours(hoursAgo));
    }
    const fs::path out = root_ / "show.pkg";
    ASSERT_EQ(run({"create", "-o", out.string(), "--sort", "time", photos.string()}).status, 0);
    EXPECT_EQ(slideNames(out), (std::vector<std::string>{"a.jpg", "c.jpg", "b.jpg"}));
    ASSERT_EQ(run({"create", "-o", out.string(), "--sort", "name", photos.string()}).status, 0);
    EXPECT_EQ(slideNames(out), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
    // An unknown sort key is refused.
    EXPECT_EQ(run({"create", "-o", out.string(), "--sort", "size", photos.string()}).status, 1);
}

TEST_F(PackCreate, EveryBadInputIsReportedThenCounted) {
    const fs::path photos = root_ / "photos";
    fs::create_directory(photos);
    writeFile(photos / "a.jpg", greyJpeg(8, 8, 0));
    writeText(photos / "b.jpg", "plain text");
    writeFile(photos / "c.jpg", greyJpeg(8, 8, 40));
    writeText(photos / "c.mp3", "no audio here at all, only words");
    writeFile(photos / "d.jpg", greyJpeg(8, 8, 80));
    // Two files whose names differ only in case, so the test needs a file system that tells them
    // apart.
    writeText(photos / "d.txt", "one");
    writeText(photos / "d.TXT", "two");
    writeFile(photos / "e.jpg", greyJpeg(8, 8, 120));
    const fs::path missing = root_ / "missing.jpg";
    const fs::path out = root_ / "show.pkg";

    const RunResult refused =
        run({"create", "-o", out.string(), photos.string(), missing.string()});
    EXPECT_EQ(refused.status, 1);
    // The four are the missing file, b.jpg, c.mp3 and d.jpg's two captions; the tool goes on past
    // the first to report them all.
    for (const std::string& expected :
         {missing.string() + ": no such file", (photos / "b.jpg").string() + ": not a JPEG",
          (photos / "c.mp3").string() + ": MPEG audio clip does not decode",
          (photos / "d.jpg").string() + ": more than one caption beside it",
          std::string("4 bad inputs; no package written (--skip-bad leaves bad inputs out)")}) {
        EXPECT_TRUE(contains(refused.err, expected)) << expected << "\n" << refused.err;
    }
    EXPECT_FALSE(fs::exists(out));

    const RunResult skipped =
        run({"create", "-o", out.string(), "--skip-bad", photos.string(), missing.string()});
    EXPECT_EQ(skipped.status, 0) << skipped.err;
    // A bad caption or clip costs only itself: its picture stays in, and that is said.
    EXPECT_TRUE(contains(skipped.err, "left out 4 bad inputs (2 captions or clips, their "
                                      "pictures kept)"))
        << skipped.err;
    EXPECT_TRUE(contains(skipped.err, "; left out, the slide c.jpg is kept without it"))
        << skipped.err;
    EXPECT_EQ(slideNames(out), (std::vector<std::string>{"a.jpg", "c.jpg", "d.jpg", "e.jpg"}));
    const auto keptBytes = readFile(out);
    const auto kept = ShowPackage::accept(keptBytes);
    ASSERT_TRUE(kept);
    const std::vector<SlideRecord> keptSlides = kept->slides();
    // keptSlides[1] is c.jpg, whose clip was bad. keptSlides[2] is d.jpg, which gets neither of
    // its two captions.
    EXPECT_TRUE(keptSlides[1].sound.empty());
    EXPECT_TRUE(keptSlides[2].caption.empty());

    // With its only input left out there is nothing to show, so --skip-bad still ends in an error.
    const RunResult nothingLeft =
        run({"create", "-o", out.string(), "--skip-bad", (photos / "b.jpg").string()});
    EXPECT_EQ(nothingLeft.status, 1);
    EXPECT_TRUE(contains(nothingLeft.err, "no pictures left")) << nothingLeft.err;
}

TEST_F(PackCreate, AMacOsResourceFileIsNamedAsSuch) {
    // The length 16 is needed because the literal starts with a zero byte; without it the string
    // would be empty.
    writeText(root_ / "._IMG_1.JPG", std::string("\x00\x05\x16\x07\x00\x02\x00\x00Mac OS X", 16));
    // Named directly, a dot file is not passed over as it would be inside a folder, so it has to
    // be explained.
    const RunResult refused =
        run({"create", "-o", (root_ / "show.pkg").string(), (root_ / "._IMG_1.JPG").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(contains(refused.err, "._IMG_1.JPG: not a JPEG (a macOS resource file?)"))
        << refused.err;
}

TEST_F(PackCreate, AnOutputThatNamesAnInputIsRefusedTouchingNothing) {
    const fs::path photos = root_ / "photos";
    fs::create_directory(photos);
    writeFile(photos / "photo.jpg", greyJpeg(8, 8, 0));
    writeText(photos / "photo.txt", "words");
    // Placed outside photos, so that the folder still holds one picture and the link serves only
    // as another name for it.
    fs::create_hard_link(photos / "photo.jpg", root_ / "linked.jpg");
    const auto original = readFile(photos / "photo.jpg");
    // The same path, a detour through "..", a hard link and a caption that was never named on the
    // command line. Comparing path texts would catch only the first, so the files themselves must
    // be compared, companions included.
    const std::vector<std::string> outputs = {
        (photos / "photo.jpg").string(), (photos / ".." / "photos" / "photo.jpg").string(),
        (root_ / "linked.jpg").string(), (photos / "photo.txt").string()};
    for (const std::string& output : outputs) {
        const RunResult refused = run({"create", "-o", output, photos.string()});
        EXPECT_EQ(refused.status, 1) << output;
        EXPECT_TRUE(contains(refused.err, "is one of the inputs")) << refused.err;
    }
    EXPECT_EQ(readFile(photos / "photo.jpg"), original);
    EXPECT_EQ(readText(photos / "photo.txt"), "words");
    // Still just the picture and its caption: no partial output was left beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(photos), fs::directory_iterator()), 2);
}

TEST_F(PackCreate, AShowThatCannotFitIsRefusedBeforeAnythingIsRead) {
    // Sparse files: their sizes are large, their blocks are not.
    writeFile(root_ / "a.jpg", greyJpeg(8, 8, 0));
    writeFile(root_ / "b.jpg", greyJpeg(8, 8, 0));
    // 1200 shifted left by 20 is 1200 MiB. Either file would fit alone; together they make 2400
    // MiB, over the limit of 2048.
    fs::resize_file(root_ / "a.jpg", std::uint64_t{1200} << 20);
    fs::resize_file(root_ / "b.jpg", std::uint64_t{1200} << 20);
    const fs::path out = root_ / "show.pkg";
    const RunResult kept = run({"create", "-o", out.string(), "--keep-pictures",
                                (root_ / "a.jpg").string(), (root_ / "b.jpg").string()});
    EXPECT_EQ(kept.status, 1);
    EXPECT_TRUE(contains(kept.err, "the show needs at least 2400.0 MiB; a package holds at most "
                                   "2048.0 MiB (without --keep-pictures the pictures are fitted)"))
        << kept.err;

    writeFile(root_ / "small.jpg", greyJpeg(8, 8, 0));
    writeFile(root_ / "small.mp3", vector("l3-hecommon.bit"));
    // The clip counts although only the picture is named, and it counts in full without
    // --keep-pictures: 2100 MiB is too much by itself.
    fs::resize_file(root_ / "small.mp3", std::uint64_t{2100} << 20);
    const RunResult clip = run({"create", "-o", out.string(), (root_ / "small.jpg").string()});
    EXPECT_EQ(clip.status, 1);
    EXPECT_TRUE(contains(clip.err, "the show needs at least 2100.0 MiB")) << clip.err;
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(PackCreate, TextIsUtf8AndTheTitleLimitIsTold) {
    const std::string accented = "\xC3\xA9";  // é, two bytes
    std::string title;
    // 40 characters of 2 bytes make 80 bytes, one more than fits. The limit is in bytes, so the
    // message gives both counts.
    for (int i = 0; i < 40; ++i) title += accented;
    writeFile(root_ / "a.jpg", greyJpeg(8, 8, 0));
    const fs::path out = root_ / "show.pkg";
    const RunResult tooLong =
        run({"create", "-o", out.string(), "--title", title, (root_ / "a.jpg").string()});
    EXPECT_EQ(tooLong.status, 1);
    EXPECT_TRUE(contains(tooLong.err, "the title is 40 characters, 80 bytes in UTF-8; at most 79 "
                                      "bytes fit"))
        << tooLong.err;

    // 78 bytes are 39 whole characters; cutting at 79 would split the last one and make the title
    // invalid UTF-8.
    title.resize(78);
    // The literal is split after \xBF because C, a and f are hex digits and would be read as part
    // of the escape. The byte order mark and the line end must both be gone from the stored
    // caption.
    writeText(root_ / "a.txt", "\xEF\xBB\xBF" "Caf" + accented + "\r\n");
    const RunResult fine =
        run({"create", "-o", out.string(), "--title", title, (root_ / "a.jpg").string()});
    ASSERT_EQ(fine.status, 0) << fine.err;
    EXPECT_EQ(fine.err, "");
    auto bytes = readFile(out);
    EXPECT_EQ(ShowPackage::accept(bytes)->header().title(), title);
    EXPECT_EQ(ShowPackage::accept(bytes)->slides()[0].caption, "Caf" + accented);

    // Replaces the caption of the earlier run; the lone byte E9 is not valid UTF-8.
    writeText(root_ / "a.txt", "Caf\xE9");  // Latin-1, not UTF-8
    const RunResult latin = run({"create", "-o", out.string(), (root_ / "a.jpg").string()});
    ASSERT_EQ(latin.status, 0) << latin.err;
    EXPECT_TRUE(contains(latin.err, "warning: " + (root_ / "a.txt").string() + ": not UTF-8 text; "
                                    "stored as it is"))
        << latin.err;
    bytes = readFile(out);
    // Kept byte for byte, neither converted nor dropped.
    EXPECT_EQ(ShowPackage::accept(bytes)->slides()[0].caption, "Caf\xE9");

    // A title that isn't UTF-8 is likewise a warning and not an error.
    const RunResult latinTitle =
        run({"create", "-o", out.string(), "--title", "Caf\xE9", (root_ / "a.jpg").string()});
    EXPECT_EQ(latinTitle.status, 0) << latinTitle.err;
    EXPECT_TRUE(contains(latinTitle.err, "warning: the title is not valid UTF-8; it is stored as "
                                         "it is"))
        << latinTitle.err;
}

TEST_F(PackCreate, ProgressIsDrawnOnlyOnATerminal) {
    const fs::path photos = root_ / "photos";
    fs::create_directory(photos);
    for (int i = 0; i < 3; ++i) {
        writeFile(photos / ("p" + std::to_string(i) + ".jpg"), greyJpeg(8, 8, i * 50));
    }
    const std::vector<std::string> create = {"create", "-o", (root_ / "show.pkg").string(),
                                             photos.string()};
    const RunResult piped = run(create);
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err, "");

    // script(1) gives the tool a terminal and copies what it drew to its own output.
    auto onTerminal = [&](std::vector<std::string> arguments) {
        // With -e script returns the tool's own exit status, without which the status checks would
        // prove nothing. The terminal merges both output streams, so the text is looked for in out
        // and not in err.
        return runShell("script -qec " + shellQuoted(commandLine(arguments)) + " /dev/null");
    };
    const RunResult drawn = onTerminal(create);
    ASSERT_EQ(drawn.status, 0) << drawn.out;
    // The carriage return goes back to the start of the line, so each step overwrites the one
    // before; [3/3] is the last of them.
    EXPECT_TRUE(contains(drawn.out, "\r[3/3] ")) << drawn.out;
    std::vector<std::string> quiet = create;
    // Goes in right after "create", ahead of the other options.
    quiet.insert(quiet.begin() + 1, "--quiet");
    const RunResult silent = onTerminal(quiet);
    ASSERT_EQ(silent.status, 0) << silent.out;
    EXPECT_FALSE(contains(silent.out, "[3/3]")) << silent.out;

    const std::string package = (root_ / "show.pkg").string();
    // check follows the same rule: progress on a terminal, none with --quiet and none into a pipe.
    const RunResult checked = onTerminal({"check", package});
    ASSERT_EQ(checked.status, 0) << checked.out;
    EXPECT_TRUE(contains(checked.out, "\r[3/3] slide ")) << checked.out;
    EXPECT_FALSE(contains(onTerminal({"check", "--quiet", package}).out, "[3/3]"));
    EXPECT_FALSE(contains(run({"check", package}).err, "[3/3]"));
}

}  // namespace
}  // namespace slideshow
