#include "show/package_selection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "package_fixtures.h"

namespace slideshow {
namespace {

namespace fs = std::filesystem;

class PackageSelection : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "selection-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    fs::path folder_;
    const std::vector<std::uint8_t> embedded_ = testing::twoSlidePackage();
};

TEST_F(PackageSelection, EmptyTextTakesTheEmbeddedBytes) {
    const auto selected = selectPackage("", embedded_);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->fileBytes, nullptr);
    EXPECT_EQ(selected->package.bytes().data(), embedded_.data());
    EXPECT_EQ(selected->package.slides().size(), 2u);

    const std::vector<std::uint8_t> broken(embedded_.begin(), embedded_.end() - 1);
    EXPECT_FALSE(selectPackage("", broken));
}

TEST_F(PackageSelection, TextNamesAFileThatIsReadWhole) {
    PackageContents contents;
    contents.title = "From a file";
    contents.slides.push_back(testing::slide("x.jpg", std::nullopt, "\xFF\xD8", ""));
    const auto bytes = writePackage(contents).bytes;
    const std::string path = write("my show.pkg", bytes);

    const auto selected = selectPackage(path, embedded_);
    ASSERT_TRUE(selected);
    ASSERT_NE(selected->fileBytes, nullptr);
    EXPECT_EQ(selected->package.bytes().data(), selected->fileBytes.get());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), selected->package.bytes().begin(),
                           selected->package.bytes().end()));
    EXPECT_EQ(selected->package.header().title(), "From a file");
}

TEST_F(PackageSelection, RefusesWhatCannotBeReadOrAccepted) {
    auto offByOne = embedded_;
    testing::setWord(offByOne, 0, static_cast<std::uint32_t>(offByOne.size() + 1));
    const std::string good = write("good.pkg", embedded_);
    const std::string bad = write("bad.pkg", offByOne);
    const std::string empty = write("empty.pkg", {});
    const std::string cases[] = {
        (folder_ / "missing.pkg").string(),
        "\"" + good + "\"",  // quotes are part of the path
        good + " ",          // and so are blanks
        bad,
        empty,
        folder_.string(),  // a folder, not a file
    };
    for (const std::string& path : cases) {
        EXPECT_FALSE(selectPackage(path, embedded_)) << path;
    }
}

TEST(CommandLineText, JoinsTheArgumentsWithSingleSpaces) {
    const char* none[] = {"slideshow"};
    const char* one[] = {"slideshow", "show.pkg"};
    const char* split[] = {"slideshow", "my", "holiday show.pkg"};
    EXPECT_EQ(commandLineText(1, none), "");
    EXPECT_EQ(commandLineText(2, one), "show.pkg");
    EXPECT_EQ(commandLineText(3, split), "my holiday show.pkg");
}

}  // namespace
}  // namespace slideshow
