// The parts of slideshow-pack that decide order, text and size.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "show/natural_order.h"
#include "show_estimate.h"
#include "utf8_text.h"

namespace slideshow {
namespace {

TEST(NaturalOrder, NumbersByValueLettersWithoutCase) {
    const std::pair<const char*, const char*> ordered[] = {
        {"IMG_2.JPG", "IMG_10.JPG"},   {"img_9.jpg", "IMG_10.jpg"}, {"a", "B"},
        {"IMG_1.jpg", "IMG_1a.jpg"},   {"x2y", "x10y"},             {"file", "file1"},
        {"a007", "a8"},                {"B.jpg", "b.jpg"},
        {"IMG010", "img10"},  // equal but for case and zeros: by their bytes
        {"18446744073709551616", "99999999999999999999"},  // longer than any integer type
    };
    for (const auto& [before, after] : ordered) {
        EXPECT_TRUE(naturalLess(before, after)) << before << " < " << after;
        EXPECT_FALSE(naturalLess(after, before)) << after << " < " << before;
    }
    EXPECT_FALSE(naturalLess("same", "same"));
}

TEST(Utf8Text, ValidityAndLength) {
    struct Case {
        const char* text;
        bool valid;
        std::size_t length;
    };
    const Case cases[] = {
        {"plain", true, 5},
        {"caf\xC3\xA9", true, 4},
        {"\xE2\x82\xAC 5", true, 3},      // euro sign
        {"\xF0\x9F\x93\xB7", true, 1},    // camera, four bytes
        {"caf\xE9", false, 4},            // Latin-1
        {"\xC0\xAF", false, 1},           // overlong '/'
        {"\xED\xA0\x80", false, 1},       // a surrogate
        {"\xF4\x90\x80\x80", false, 1},   // above U+10FFFF
        {"\xC3", false, 1},               // cut short
        {"\x80", false, 0},               // a lone continuation byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.text;
        EXPECT_EQ(utf8Length(c.text), c.length) << c.text;
    }
}

// Text that is not UTF-8 reads as Windows-1252, in the page export-html writes as in the
// players; its five unassigned bytes keep their C1 code points.
TEST(DisplayText, Utf8StaysAndOtherBytesReadAsWindows1252) {
    struct Case {
        const char* bytes;
        const char* utf8;
    };
    const Case cases[] = {
        {"Pr\xC3\xBC" "fung \xE2\x9C\x93", "Pr\xC3\xBC" "fung \xE2\x9C\x93"},  // valid UTF-8
        {"Pr\xFC" "fung", "Pr\xC3\xBC" "fung"},                                // U+00FC
        {"\x80 \x9F", "\xE2\x82\xAC \xC5\xB8"},                             // U+20AC, U+0178
        {"\x81", "\xC2\x81"},                                                  // unassigned
    };
    for (const Case& c : cases) EXPECT_EQ(displayTextUtf8(c.bytes), c.utf8) << c.bytes;
}

TEST(ShowEstimate, KeptPicturesCountWholeFittedOnesAtMostATypicalSize) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / "show-estimate";
    fs::create_directories(folder);
    const fs::path picture = folder / "big.jpg", clip = folder / "big.mp3";
    std::ofstream(picture) << "x";
    std::ofstream(clip) << "x";
    fs::resize_file(picture, std::uint64_t{1100} << 20);  // sparse
    fs::resize_file(clip, 1000);
    const std::vector<SlideInput> slides = {{picture, {{}, {clip}}}};

    const ShowEstimate kept = estimateShow(slides, {{1024, 768}, 90, true});
    const std::uint64_t fixed = 108 + 32 + sizeof "big.jpg";
    EXPECT_EQ(kept.least, fixed + (std::uint64_t{1100} << 20) + 1000);
    EXPECT_EQ(kept.likely, kept.least);
    EXPECT_GT(kept.likely, playerPackageLimit);

    const ShowEstimate fitted = estimateShow(slides, {{1024, 768}, 90, false});
    EXPECT_EQ(fitted.least, fixed + 1000);
    EXPECT_GT(fitted.likely, fitted.least + 100'000);
    EXPECT_LT(fitted.likely, fitted.least + 1'000'000);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace slideshow
