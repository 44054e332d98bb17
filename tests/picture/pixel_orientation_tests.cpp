// A picture stored as 2 x 3 blocks, decoded under each Exif orientation, shows its blocks
// where a viewer shows them.
#include "picture/pixel_orientation.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture/jpeg_decoder.h"
#include "picture/jpeg_encoder.h"

namespace slideshow {
namespace {

constexpr int block = 16;
// The stored blocks A B / C D / E F, by grey level.
constexpr int grey[6] = {20, 60, 100, 140, 180, 220};

std::vector<std::uint8_t> storedBlocks() {
    return encodeJpeg({.width = 2 * block, .height = 3 * block, .kind = JpegKind::Grey},
                      [](int x, int y, std::uint8_t* s) { s[0] = std::uint8_t(grey[(y / block) * 2 + x / block]); });
}

struct Shown {
    int orientation;
    int columns, rows;
    const char* blocks;  // row by row, as the picture is to be seen
};

// Exif's meaning of each orientation, written out for this picture.
constexpr Shown shown[] = {
    {1, 2, 3, "ABCDEF"}, {2, 2, 3, "BADCFE"}, {3, 2, 3, "FEDCBA"}, {4, 2, 3, "EFCDAB"},
    {5, 3, 2, "ACEBDF"}, {6, 3, 2, "ECAFDB"}, {7, 3, 2, "FDBECA"}, {8, 3, 2, "BDFACE"},
};

TEST(PixelOrientation, EachOrientationShowsTheBlocksWhereTheyBelong) {
    const auto plain = storedBlocks();
    for (const bool little : {true, false}) {
        for (const Shown& s : shown) {
            const auto jpeg = withExifSegment(plain, s.orientation, little);
            std::int32_t width = 0, height = 0;
            const PixelBuffer pixels = decodeJpegToPixels(jpeg.data(), std::int32_t(jpeg.size()), width, height);
            ASSERT_TRUE(pixels) << s.orientation;
            ASSERT_EQ(width, s.columns * block) << s.orientation;
            ASSERT_EQ(height, s.rows * block) << s.orientation;
            std::string seen;
            for (int row = 0; row < s.rows; ++row) {
                for (int column = 0; column < s.columns; ++column) {
                    // Every pixel of the block, so that a shift by one is caught as well.
                    int value = -1;
                    for (int y = row * block + 2; y < (row + 1) * block - 2; ++y) {
                        for (int x = column * block + 2; x < (column + 1) * block - 2; ++x) {
                            const int v = pixels[(std::size_t(y) * width + x) * 4];
                            const int nearest = (v + 20) / 40 * 40 - 20;
                            if (value == -1) value = nearest;
                            ASSERT_EQ(nearest, value) << s.orientation << " at " << x << "," << y;
                        }
                    }
                    seen.push_back(char('A' + (value - 20) / 40));
                }
            }
            EXPECT_EQ(seen, s.blocks) << "orientation " << s.orientation << (little ? " II" : " MM");
        }
    }
}

TEST(PixelOrientation, SinglePixelRowsAndColumnsTurn) {
    // 3 x 1 pixels 0, 1, 2: orientation 6 makes a column 0, 1, 2 from the top; 8 makes 2, 1, 0.
    for (const int orientation : {6, 8}) {
        PixelBuffer pixels = allocatePixels(3, 1);
        for (int i = 0; i < 12; ++i) pixels[i] = std::uint8_t(i / 4);
        std::int32_t width = 3, height = 1;
        ASSERT_TRUE(applyOrientation(pixels, width, height, orientation));
        EXPECT_EQ(width, 1);
        EXPECT_EQ(height, 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pixels[i * 4], orientation == 6 ? i : 2 - i) << orientation;
    }
    PixelBuffer pixels = allocatePixels(2, 2);
    std::int32_t width = 2, height = 2;
    const std::uint8_t* before = pixels.get();
    EXPECT_TRUE(applyOrientation(pixels, width, height, 0));
    EXPECT_TRUE(applyOrientation(pixels, width, height, 9));
    EXPECT_EQ(pixels.get(), before);
}

}  // namespace
}  // namespace slideshow
