// slideshow-pack decodes every picture: `create` refuses one that does not decode and `check`
// names the slide whose picture does not.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "picture/jpeg_encoder.h"
#include "support/test_files.h"

namespace slideshow {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// The status is the exit code, or -1 when the command could not be started or was ended by a
// signal, so -1 never matches an expected 0 or 1.
struct ToolRun {
    int status;
    std::string output;
};

// The command goes through the shell, which splits the arguments at spaces: paths passed here must
// hold no spaces or shell characters. Error messages are merged into the output, because the tests
// look for them there. A tool that is not found gives the shell's status 127.
ToolRun runPack(const std::string& arguments) {
    const std::string command = std::string(SLIDESHOW_PACK_PATH) + " " + arguments + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, "cannot run " + command};
    std::string output;
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // The pipe is read to its end first, so the tool cannot be cut off while still writing. The
    // value is a wait status, not yet an exit code.
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class PackPictureCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("slideshow-picture-pack-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// A start-of-image marker followed by a header the library rejects.
std::vector<std::uint8_t> undecodable(std::vector<std::uint8_t> jpeg) {
    // Bytes 0 and 1, the marker, stay. The input must be at least 40 bytes long.
    for (std::size_t i = 2; i < 40; ++i) jpeg[i] = 0;
    return jpeg;
}

TEST_F(PackPictureCheck, CreateRefusesAPictureThatDoesNotDecode) {
    const auto good = encodeJpeg({.width = 16, .height = 8}, [](int, int, std::uint8_t* s) { s[0] = s[1] = s[2] = 80; });
    writeFile(dir_ / "good.jpg", good);
    writeFile(dir_ / "broken.jpg", undecodable(good));
    const fs::path out = dir_ / "out.show";

    // The good picture comes first, so the refusal must also leave no package behind from what was
    // already accepted.
    const ToolRun refused = runPack("create -o " + out.string() + " " + (dir_ / "good.jpg").string() + " " +
                                (dir_ / "broken.jpg").string());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("broken.jpg: JPEG picture does not decode"), std::string::npos) << refused.output;
    EXPECT_FALSE(fs::exists(out));

    // The same picture inside a package, damaged after the package was made.
    const ToolRun made = runPack("create -o " + out.string() + " " + (dir_ / "good.jpg").string());
    ASSERT_EQ(made.status, 0) << made.output;
    EXPECT_EQ(runPack("check " + out.string()).status, 0);
    std::vector<std::uint8_t> package = readFile(out);
    const auto at = std::search(package.begin(), package.end(), good.begin(), good.end());
    // The search relies on the package holding the JPEG bytes unchanged. The test must stop here
    // if they are not found, or the fill would write past the end.
    ASSERT_NE(at, package.end());
    // Overwriting in place keeps the package's length and all offsets, so only the picture is
    // damaged.
    std::fill(at + 2, at + 40, 0);
    writeFile(out, package);
    const ToolRun checked = runPack("check " + out.string());
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.output.find("slide 0 (good.jpg): picture: JPEG picture does not decode"), std::string::npos)
        << checked.output;
}

TEST_F(PackPictureCheck, CheckNamesAPicturesOrientation) {
    const auto plain = encodeJpeg({.width = 16, .height = 8}, [](int, int, std::uint8_t* s) { s[0] = s[1] = s[2] = 80; });
    writeFile(dir_ / "a.jpg", plain);
    writeFile(dir_ / "b.jpg", withExifSegment(plain, 6));
    const fs::path out = dir_ / "turned.show";
    // --keep-pictures: by default create turns the picture upright and drops the tag.
    ASSERT_EQ(runPack("create --keep-pictures -o " + out.string() + " " + (dir_ / "a.jpg").string() + " " + (dir_ / "b.jpg").string()).status, 0);
    const ToolRun checked = runPack("check " + out.string());
    // An orientation is reported without failing the check.
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_NE(checked.output.find("slide 1 (b.jpg): picture: Exif orientation 6"), std::string::npos) << checked.output;
    EXPECT_EQ(checked.output.find("slide 0"), std::string::npos) << checked.output;
}

}  // namespace
}  // namespace slideshow
