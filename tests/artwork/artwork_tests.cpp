#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "indexed_image.h"
#include "picture/bitmap_file.h"
#include "support/test_files.h"
#include "windows_bitmap_files.h"

namespace slideshow {
namespace {

using test::readFile;

std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t read16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// 3 x 2: black, red, white / grey, None, blue.
constexpr const char* smallXpm = R"(/* XPM */
static const char* small[] = {
"3 2 6 1",
"# c #000000",
"r c #FF0000",
"w c #FFFFFF",
". c #C0C0C0",
"  c None",
"b c #0000FF",
"#rw",
". b"
};
)";

TEST(Xpm, ReadsPaletteIndicesAndTransparency) {
    auto result = readXpm(smallXpm);
    ASSERT_TRUE(result.image) << result.error;
    EXPECT_EQ(result.image->width, 3);
    EXPECT_EQ(result.image->height, 2);
    EXPECT_EQ(result.image->pixels, (std::vector<std::uint8_t>{0, 9, 15, 7, transparentIndex, 12}));
}

TEST(Xpm, RefusesMalformedSources) {
    const char* cases[] = {
        "\"2 1 1 1\", \"a c #123456\", \"aa\"",               // not a palette colour
        "\"2 1 1 1\", \"a c #000000\", \"a\"",                // short row
        "\"2 2 1 1\", \"a c #000000\", \"aa\"",               // missing row
        "\"2 1 1 1\", \"a c #000000\", \"ab\"",               // undefined key
        "\"2 1 1 2\", \"aa c #000000\", \"aaaa\"",            // two characters per pixel
        "\"0 1 1 1\", \"a c #000000\", \"\"",                 // empty size
        "no strings at all",
    };
    for (const char* text : cases) {
        auto result = readXpm(text);
        EXPECT_FALSE(result.image) << text;
        EXPECT_FALSE(result.error.empty()) << text;
    }
}

TEST(WindowsBitmap, BmpIsBottomUpFourBitWithPaddedRows) {
    auto image = readXpm(smallXpm).image;
    ASSERT_TRUE(image);
    image->pixels[4] = 8;  // a bitmap has no transparency
    auto bmp = encodeBmp(*image);
    ASSERT_EQ(bmp.size(), 14u + 40 + 64 + 2 * 4);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(read32(bmp, 2), bmp.size());
    EXPECT_EQ(read32(bmp, 10), 118u);  // bits offset
    EXPECT_EQ(read32(bmp, 14), 40u);   // BITMAPINFOHEADER
    EXPECT_EQ(read32(bmp, 18), 3u);
    EXPECT_EQ(read32(bmp, 22), 2u);  // positive height: bottom-up rows
    EXPECT_EQ(read16(bmp, 28), 4u);
    EXPECT_EQ(read32(bmp, 30), 0u);  // BI_RGB
    // Palette entry 9 is red, stored blue, green, red, 0.
    EXPECT_EQ(read32(bmp, 54 + 9 * 4), 0x00FF0000u);
    // Bottom row first: grey, dark grey, blue; then black, red, white; each padded to 4 bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(bmp.begin() + 118, bmp.end()),
              (std::vector<std::uint8_t>{0x78, 0xC0, 0, 0, 0x09, 0xF0, 0, 0}));
}

TEST(WindowsBitmap, IcoCarriesColourBitsAndAndMask) {
    auto image = readXpm(smallXpm).image;
    ASSERT_TRUE(image);
    auto ico = encodeIco(*image);
    ASSERT_EQ(ico.size(), 6u + 16 + 40 + 64 + 2 * 4 + 2 * 4);
    EXPECT_EQ(read16(ico, 2), 1u);  // icon
    EXPECT_EQ(read16(ico, 4), 1u);  // one image
    EXPECT_EQ(ico[6], 3);
    EXPECT_EQ(ico[7], 2);
    EXPECT_EQ(read32(ico, 14), ico.size() - 22);
    EXPECT_EQ(read32(ico, 18), 22u);
    EXPECT_EQ(read32(ico, 22 + 8), 4u);  // the header's height counts colour bits and mask
    const std::size_t bits = 22 + 40 + 64;
    EXPECT_EQ(ico[bits], 0x70);  // the transparent pixel's colour is black
    EXPECT_EQ(ico[bits + 8], 0x40);  // mask, bottom row: only the middle pixel is transparent
    EXPECT_EQ(ico[bits + 12], 0x00);
}

// The players decode the artwork themselves: what the converter writes reads back, top row
// first, with an icon's masked pixels transparent.
TEST(WindowsBitmap, BmpAndIcoDecodeToTheirPixels) {
    auto image = readXpm(smallXpm).image;
    ASSERT_TRUE(image);
    const auto rgbaAt = [](const RgbaPixels& p, int x, int y) {
        const std::size_t at = (std::size_t(y) * p.width + x) * 4;
        return std::vector<std::uint8_t>(p.rgba.begin() + at, p.rgba.begin() + at + 4);
    };
    using Pixel = std::vector<std::uint8_t>;
    const auto ico = decodeIcoFile(encodeIco(*image));
    ASSERT_TRUE(ico);
    EXPECT_EQ(ico->width, 3);
    EXPECT_EQ(ico->height, 2);
    EXPECT_EQ(rgbaAt(*ico, 0, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(rgbaAt(*ico, 1, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(rgbaAt(*ico, 2, 0), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(rgbaAt(*ico, 1, 1), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(rgbaAt(*ico, 2, 1), (Pixel{0, 0, 255, 255}));

    image->pixels[4] = 9;  // a bitmap has no transparency
    const auto bmp = decodeBmpFile(encodeBmp(*image));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(rgbaAt(*bmp, 1, 1), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(rgbaAt(*bmp, 2, 1), (Pixel{0, 0, 255, 255}));

    // Other forms are refused, not guessed at.
    EXPECT_FALSE(decodeBmpFile(encodeIco(*image)));
    EXPECT_FALSE(decodeIcoFile(encodeBmp(*image)));
    std::vector<std::uint8_t> cut = encodeBmp(*image);
    cut.resize(cut.size() - 1);
    EXPECT_FALSE(decodeBmpFile(cut));
}

TEST(Artwork, FilesHaveTheSizesTheWindowsUse) {
    struct Case {
        const char* name;
        std::uint32_t width, height;
    };
    const Case bitmaps[] = {{"bitmap107.bmp", 20, 18}, {"bitmap108.bmp", 20, 18},
                            {"bitmap109.bmp", 20, 18}, {"bitmap110.bmp", 20, 18},
                            {"bitmap111.bmp", 20, 18}, {"bitmap125.bmp", 40, 18},
                            {"bitmap126.bmp", 60, 20}};
    for (const Case& c : bitmaps) {
        auto bmp = readFile(std::string(ARTWORK_DIR) + "/" + c.name);
        ASSERT_GE(bmp.size(), 54u) << c.name;
        EXPECT_EQ(read32(bmp, 18), c.width) << c.name;
        EXPECT_EQ(read32(bmp, 22), c.height) << c.name;
        EXPECT_EQ(read16(bmp, 28), 4u) << c.name;
    }
    for (const char* name : {"icon106.ico", "icon115.ico"}) {
        auto ico = readFile(std::string(ARTWORK_DIR) + "/" + name);
        ASSERT_GE(ico.size(), 62u) << name;
        EXPECT_EQ(ico[6], 32) << name;
        EXPECT_EQ(ico[7], 32) << name;
        EXPECT_EQ(read16(ico, 12), 4u) << name;
    }
    // The two icon frames must differ, or the animation shows nothing.
    EXPECT_NE(readFile(std::string(ARTWORK_DIR) + "/icon106.ico"),
              readFile(std::string(ARTWORK_DIR) + "/icon115.ico"));
}

}  // namespace
}  // namespace slideshow
