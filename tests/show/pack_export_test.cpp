// The web exports: export-html's pieces and export-site's folder.
#include <string>

#include "pack_tool_fixture.h"

namespace slideshow {
namespace {

using namespace testing;

// Runs export-site and export-html through the command line and checks the files they write. The
// tests build a package in memory with writePackage, write it below root_, pass its path to run
// and then read the output back, either as bytes to compare or as text to search. The player
// helper supplies the script argument, and text turns a page's bytes into something find can
// search. Where later checks need the output, the exit status is asserted first, with standard
// error as the message.
class PackExport : public PackTool {
protected:
    // A stand-in web player: the exports copy it without looking inside.
    fs::path player() {
        const fs::path path = root_ / "player.js";
        writeText(path, "/* player */ var SS = {};\n");
        return path;
    }
    // Uses the string's iterator-range constructor, so a zero byte in the data does not end the
    // text early.
    static std::string text(const std::vector<std::uint8_t>& bytes) {
        return {bytes.begin(), bytes.end()};
    }
};

TEST_F(PackExport, ExportSiteWritesThePageThePlayerAndThePackageAsItIs) {
    PackageContents contents;
    // Has the characters HTML gives a meaning to, so the check below fails if the title goes into
    // the page unescaped.
    contents.title = "Sea & <sky>";
    contents.slides.push_back({"a.jpg", std::nullopt, greyJpeg(8, 8, 0), {}});
    // The space must survive both as a file name in the site folder and inside the page's quoted
    // data-package attribute.
    const fs::path package = root_ / "my show.show";
    writeFile(package, writePackage(contents).bytes);
    const fs::path site = root_ / "site";
    const RunResult made =
        run({"export-site", "-o", site.string(), "--web-player", player().string(),
             package.string()});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(readFile(site / "my show.show"), readFile(package));
    EXPECT_EQ(readFile(site / "slideshow-web.js"), readFile(player()));
    const std::string page = text(readFile(site / "index.html"));
    EXPECT_NE(page.find("<title>Sea &amp; &lt;sky&gt;</title>"), std::string::npos) << page;
    EXPECT_NE(page.find("data-package=\"my show.show\""), std::string::npos) << page;
    EXPECT_NE(page.find("<script src=\"slideshow-web.js\"></script>"), std::string::npos);
    // The player and the package lie beside the page as files of their own, so the page itself
    // stays short.
    EXPECT_LT(page.size(), 2000u);

    // Again into the package's own folder: the package stays as it is.
    const RunResult beside = run({"export-site", "-o", root_.string(), "--web-player",
                                  player().string(), package.string()});
    EXPECT_EQ(beside.status, 0) << beside.err;
    // Here the source and the target of the package are one path, so a plain copy could empty the
    // file it reads from. The comparison relies on writePackage giving the same bytes for the same
    // contents.
    EXPECT_EQ(readFile(package), writePackage(contents).bytes);
}

TEST_F(PackExport, ExportSiteRefusesWhatItCannotWrite) {
    // export-site writes its page under this name, so a package called the same would collide with
    // it.
    const fs::path package = root_ / "index.html";
    writeFile(package, writePackage(PackageContents{}).bytes);
    const fs::path good = root_ / "good.show";
    writeFile(good, writePackage(PackageContents{}).bytes);
    // Serves twice: as an output path that exists but is no folder, and as an input that is no
    // package.
    const fs::path aFile = root_ / "a-file";
    writeText(aFile, "x");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Status 1 goes with arguments that are present but can't be used, status 2 with a command
    // line that lacks a required one.
    const Case cases[] = {
        {{"-o", (root_ / "s1").string(), package.string()}, 1, "may not be called index.html"},
        {{"-o", aFile.string(), good.string()}, 1, "is not a folder"},
        {{"-o", (root_ / "s2").string(), aFile.string()}, 1, "not a show package"},
        {{"-o", (root_ / "s3").string()}, 2, "needs a PACKAGE"},
        {{good.string()}, 2, "needs -o DIR"},
    };
    for (const Case& c : cases) {
        // The player is valid in all the cases, so a refusal comes from the arguments the case
        // adds.
        std::vector<std::string> args{"export-site", "--web-player", player().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult result = run(args);
        EXPECT_EQ(result.status, c.status) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // The refusal over the package's name comes before the output folder is made.
    EXPECT_FALSE(fs::exists(root_ / "s1"));
}

TEST_F(PackExport, ExportHtmlPutsThePackageInPiecesAfterItsSize) {
    PackageContents contents;
    // Over two pieces of 768 KB.
    for (int i = 0; i < 3; ++i) {
        // Three pictures of 700 KB are 2,150,400 bytes: more than two pieces (1,572,864) and, with
        // the small overhead of the package, less than three (2,359,296). So pieces 0 to 2 hold
        // data.
        std::vector<std::uint8_t> picture = greyJpeg(8, 8, 0);
        picture.resize(700 * 1024, 0);  // bytes after the end of the image do no harm
        contents.slides.push_back({"p.jpg", std::nullopt, picture, {}});
    }
    const fs::path package = root_ / "big.show";
    const std::vector<std::uint8_t> bytes = writePackage(contents).bytes;
    writeFile(package, bytes);
    const fs::path out = root_ / "big.html";
    const RunResult made =
        run({"export-html", "-o", out.string(), "--web-player", player().string(),
             package.string()});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string page = text(readFile(out));
    // The size is the package's exact byte count before it is turned into text; 786432 is 768 *
    // 1024.
    const std::size_t info = page.find("data-size=\"" + std::to_string(bytes.size()) +
                                       "\" data-piece-size=\"786432\"");
    ASSERT_NE(info, std::string::npos);
    EXPECT_LT(info, page.find("/* player */"));
    // Three pieces and the empty one after them, in order, each of at most 1 MiB of text.
    std::size_t at = page.find("/* player */");
    for (int i = 0; i <= 3; ++i) {
        const std::string open = "id=\"slideshow-piece-" + std::to_string(i) + "\">";
        // Searching from the end of the piece before makes a piece that is out of order count as
        // not found.
        const std::size_t start = page.find(open, at);
        ASSERT_NE(start, std::string::npos) << i;
        const std::size_t end = page.find("</script>", start);
        // At four characters for three bytes, a full piece of 786432 bytes becomes exactly 1048576
        // characters, so the bound leaves no room for line breaks.
        EXPECT_LE(end - start - open.size(), std::size_t{1} << 20) << i;
        // Works both ways: pieces 0 to 2 must have content and piece 3 must have none.
        EXPECT_EQ(end - start - open.size() == 0, i == 3) << i;
        at = end;
    }
    EXPECT_EQ(page.find("slideshow-piece-4"), std::string::npos);
}

}  // namespace
}  // namespace slideshow
