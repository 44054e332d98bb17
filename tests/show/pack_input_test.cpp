// What every slideshow-pack command does with inputs that are not plain files, and the exit
// statuses of list and embed on packages that check refuses.

#include <sys/stat.h>

#include "pack_tool_fixture.h"

namespace slideshow {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Feeds slideshow-pack inputs it has to turn down and checks that it names the reason, exits with
// 1 and leaves existing files as they were. One test covers paths that are not ordinary files of
// acceptable size, across the commands that read them. The other writes a sound package and a
// damaged copy, then runs list and embed on them and points embed and export-html at their own
// input as the output. The steps of that second test build on each other, since the good package
// is read again after each attempt to write over it.
class PackInput : public PackTool {};

TEST_F(PackInput, EveryCommandRefusesWhatIsNotAPlainFileAtOnce) {
    const fs::path folder = root_ / "folder", fifo = root_ / "fifo", huge = root_ / "huge.show";
    fs::create_directory(folder);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    writeText(huge, "x");
    // resize_file needs an existing file, hence the one byte written first. 5 << 30 is 5 *
    // 1073741824 = 5368709120, the size the message must quote, and the 64-bit type keeps the
    // shift from overflowing an int.
    fs::resize_file(huge, std::uint64_t{5} << 30);  // sparse
    const fs::path out = root_ / "out";
    struct Case {
        fs::path input;
        const char* message;
    };
    const Case cases[] = {{folder, "is a folder, not a file"},
                          {fifo, "is not a regular file (a device, FIFO or socket)"},
                          {"/dev/zero", "is not a regular file (a device, FIFO or socket)"},
                          {huge, "is 5368709120 bytes, over the limit of 2147483647 bytes"}};
    for (const Case& c : cases) {
        const std::string input = c.input.string();
        // The last row passes the bad path as the player too, so a refusal is also required when
        // both inputs of embed are unusable.
        const std::vector<std::vector<std::string>> commands = {
            {"list", input},
            {"check", input},
            {"extract", input, out.string()},
            {"embed", "-o", out.string(), "--player", SLIDESHOW_PACK_PATH, input},
            {"embed", "-o", out.string(), "--player", input, input}};
        for (const auto& command : commands) {
            // timeout: a FIFO that is opened for reading blocks until a writer comes.
            const RunResult result = runShell("timeout 10 " + commandLine(command));
            // timeout exits with 124 when it has to stop a command, so a status of 1 also shows
            // that the tool ended by itself within the ten seconds.
            EXPECT_EQ(result.status, 1) << ::testing::PrintToString(command);
            EXPECT_NE(result.err.find(input + ": " + c.message), std::string::npos)
                << result.err;
        }
        // create accepts a folder as a source of pictures, so the folder case does not apply to
        // it.
        if (c.input != folder) {
            const RunResult created = runShell(
                "timeout 10 " + commandLine({"create", "-o", (root_ / "s").string(), input}));
            EXPECT_EQ(created.status, 1) << input;
            EXPECT_NE(created.err.find(input + ": " + c.message), std::string::npos)
                << created.err;
        }
    }
    EXPECT_FALSE(fs::exists(out / "x"));
}

TEST_F(PackInput, ListAndEmbedFailOnAPackageThatCheckRefuses) {
    PackageContents contents;
    contents.slides.push_back(slide("good.jpg", std::nullopt, "", ""));
    contents.slides.back().picture = greyJpeg(8, 8, 0);
    // The second slide is a copy of the first with another name, so its picture is good and the
    // offset changed below is the one fault that check can count.
    contents.slides.push_back(contents.slides.back());
    contents.slides.back().name = "cut.jpg";
    auto bytes = writePackage(contents).bytes;
    const fs::path good = root_ / "good.show", bad = root_ / "bad.show";
    writeFile(good, bytes);
    setWord(bytes, rowOffset(1) + 8, 1 << 30);  // the second body lies outside
    writeFile(bad, bytes);

    const RunResult listed = run({"list", bad.string()});
    EXPECT_EQ(listed.status, 1);
    EXPECT_NE(listed.out.find("1: unreadable"), std::string::npos) << listed.out;
    EXPECT_EQ(run({"list", good.string()}).status, 0);

    // Any file will do as the player: embed appends the package to it.
    const fs::path player = root_ / "player";
    writeText(player, "#!/bin/sh\n");
    const fs::path out = root_ / "carrying";
    const RunResult refused = run({"embed", "-o", out.string(), "--player", player.string(),
                                   bad.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("check finds 1 problem; not embedded (--force embeds it all the "
                               "same)"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(out));
    const RunResult forced = run({"embed", "--force", "-o", out.string(), "--player",
                                  player.string(), bad.string()});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_TRUE(fs::exists(out));

    const RunResult overPackage =
        run({"embed", "-o", good.string(), "--player", player.string(), good.string()});
    EXPECT_EQ(overPackage.status, 1);
    EXPECT_NE(overPackage.err.find("is one of the inputs"), std::string::npos) << overPackage.err;
    // bytes was altered by setWord above, so the expected content is built anew from contents,
    // which has not changed since good was written.
    EXPECT_EQ(readFile(good), writePackage(contents).bytes);
    // Nor does export-html write its page over the package it reads.
    const RunResult pageOverPackage =
        run({"export-html", "-o", good.string(), "--web-player", player.string(), good.string()});
    EXPECT_EQ(pageOverPackage.status, 1);
    EXPECT_NE(pageOverPackage.err.find("is one of the inputs"), std::string::npos)
        << pageOverPackage.err;
    EXPECT_EQ(readFile(good), writePackage(contents).bytes);
}

}  // namespace
}  // namespace slideshow
