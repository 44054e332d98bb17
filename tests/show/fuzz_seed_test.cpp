// Writes a few small packages as the seed corpus of the package fuzzer (fuzz/package).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "package_fixtures.h"

namespace slideshow {
namespace {

// Builds packages that differ in title, row order, captions, clips and settings, and writes each
// to its own file in PACKAGE_SEED_DIR. The folder is created if needed, and a failed write fails
// the test.
TEST(FuzzSeeds, WritesThePackageSeeds) {
    const std::filesystem::path folder = PACKAGE_SEED_DIR;
    std::filesystem::create_directories(folder);

    PackageContents titled;
    // 79 bytes is the longest title that fits.
    titled.title = std::string(79, 'T');
    auto reordered = testing::twoSlidePackage();
    // Saved first, since the next line overwrites row 0's offset. Only the offsets are swapped;
    // the other words of both rows stay.
    const std::uint32_t first = testing::bodyOffsetOf(reordered, 0);
    testing::setWord(reordered, testing::rowOffset(0) + 8, testing::bodyOffsetOf(reordered, 1));
    testing::setWord(reordered, testing::rowOffset(1) + 8, first);

    PackageContents withSettings;
    // One slide with caption and clip and one with neither, so both forms of a record are in the
    // seed.
    withSettings.slides.push_back(testing::slide("a.jpg", "first", "\xFF\xD8picture", "clip"));
    withSettings.slides.push_back(testing::slide("b.jpg", std::nullopt, "\xFF\xD8pic", ""));
    withSettings.settings = ShowSettings{};
    withSettings.settings->slideTimes = {25, 300};

    const std::pair<const char*, std::vector<std::uint8_t>> seeds[] = {
        {"empty", writePackage(PackageContents{}).bytes},
        {"two-slides", testing::twoSlidePackage()},
        {"long-title", writePackage(titled).bytes},
        {"reordered", reordered},
        {"settings-block", writePackage(withSettings).bytes},
    };
    for (const auto& [name, bytes] : seeds) {
        std::ofstream file(folder / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(file.good()) << folder / name;
    }
}

}  // namespace
}  // namespace slideshow
