// slideshow-pack extract into a folder that already holds files.

#include <sys/stat.h>

#include "pack_tool_fixture.h"

namespace slideshow {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Extracts a small two-slide package into a folder where some of the names are already taken, and
// checks both what is written and what is left alone. makePackage writes the package, and the
// tests prepare the folder with plain files, a hard link, a symbolic link or a directory before
// they run extract. Files outside the folder show whether a link was replaced or written through.
class PackExtract : public PackTool {
protected:
    // A package of a.jpg (caption "new caption") and b.jpg.
    fs::path makePackage() {
        PackageContents contents;
        // The caption comes out as a.txt, while b.jpg has none and yields only its picture. In the
        // literal the hex escape ends at D8 because "n" is no hex digit.
        contents.slides.push_back(slide("a.jpg", "new caption", "\xFF\xD8new-a", ""));
        contents.slides.push_back(slide("b.jpg", std::nullopt, "\xFF\xD8new-b", ""));
        const fs::path package = root_ / "show.pkg";
        writeFile(package, writePackage(contents).bytes);
        return package;
    }
};

TEST_F(PackExtract, ExistingFilesStayUnlessForced) {
    const fs::path package = makePackage();
    const fs::path out = root_ / "out", outside = root_ / "outside.jpg";
    fs::create_directory(out);
    writeText(out / "a.txt", "my own notes");
    writeText(outside, "a photo kept elsewhere");
    // Both names now share one file, so writing into a.jpg in place would also change outside.jpg.
    fs::create_hard_link(outside, out / "a.jpg");

    const RunResult kept = run({"extract", package.string(), out.string()});
    // Skipped files make the status 1 even though the remaining file was extracted.
    EXPECT_EQ(kept.status, 1);
    for (const char* name : {"/a.jpg", "/a.txt"}) {
        EXPECT_NE(kept.err.find(out.string() + name + ": already there; not replaced"),
                  std::string::npos)
            << kept.err;
    }
    EXPECT_NE(kept.err.find("skipped 2 existing files (--force replaces them)"), std::string::npos)
        << kept.err;
    EXPECT_EQ(readText(out / "a.txt"), "my own notes");
    EXPECT_EQ(readText(outside), "a photo kept elsewhere");
    EXPECT_EQ(readText(out / "b.jpg"), "\xFF\xD8new-b");  // the rest is still written

    const RunResult forced = run({"extract", "--force", package.string(), out.string()});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(readText(out / "a.jpg"), "\xFF\xD8new-a");
    EXPECT_EQ(readText(out / "a.txt"), "new caption");
    // The hard link was replaced, not written through.
    EXPECT_EQ(readText(outside), "a photo kept elsewhere");
    // The count was 2 while out/a.jpg shared the file; 1 means that name now belongs to a new
    // file.
    EXPECT_EQ(fs::hard_link_count(outside), 1u);
    // No temporary file is left behind: the slides' three files and create's options.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 4);
}

TEST_F(PackExtract, ForceReplacesALinkButNotWhatItPointsTo) {
    const fs::path package = makePackage();
    const fs::path out = root_ / "out", target = root_ / "target";
    fs::create_directory(out);
    writeText(target, "keep me");
    fs::create_symlink(target, out / "a.jpg");
    fs::create_directory(out / "b.jpg");  // a folder where a file should go

    const RunResult forced = run({"extract", "--force", package.string(), out.string()});
    // The folder in the way of b.jpg fails the run, yet a.jpg is still replaced.
    EXPECT_EQ(forced.status, 1);
    EXPECT_NE(forced.err.find("b.jpg"), std::string::npos) << forced.err;
    EXPECT_FALSE(fs::is_symlink(out / "a.jpg"));
    EXPECT_EQ(readText(out / "a.jpg"), "\xFF\xD8new-a");
    EXPECT_EQ(readText(target), "keep me");
    // --force replaces files and links, but not a folder.
    EXPECT_TRUE(fs::is_directory(out / "b.jpg"));
}

}  // namespace
}  // namespace slideshow
