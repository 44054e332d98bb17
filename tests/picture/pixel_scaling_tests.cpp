/*
 * Checks scaleNearest against a plain per-pixel division, over enlarging, shrinking and mixed
 * ratios. The source pictures carry coordinates as pixel values, so comparing four bytes proves
 * which source pixel was taken. Sizes that cannot be served must give an empty buffer.
 */
#include "picture/pixel_scaling.h"

#include <cstring>

#include <gtest/gtest.h>

namespace slideshow {
namespace {

// Every pixel holds its own coordinates, so a scaled pixel names the source pixel it copied.
PixelBuffer coordinatePicture(int width, int height) {
    PixelBuffer p = allocatePixels(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = &p[(std::size_t(y) * width + x) * 4];
            // Each coordinate takes two bytes, low byte first, because one would repeat after 255:
            // x = 800 is stored as 32 and 3.
            px[0] = std::uint8_t(x);
            px[1] = std::uint8_t(x >> 8);
            px[2] = std::uint8_t(y);
            px[3] = std::uint8_t(y >> 8);
        }
    }
    return p;
}

TEST(PixelScaling, MatchesNearestNeighbourByDivision) {
    struct Case { int sw, sh, w, h; };
    for (const Case c : {Case{474, 400, 800, 600}, Case{800, 600, 1018, 725}, Case{800, 600, 711, 600},
                         Case{4, 2, 2, 1}, Case{2, 1, 4, 1}, Case{5, 3, 2, 7}, Case{1, 1, 3, 3},
                         Case{7, 5, 1, 1}, Case{300, 1, 1, 300}}) {
        const PixelBuffer source = coordinatePicture(c.sw, c.sh);
        const PixelBuffer scaled = scaleNearest(source.get(), c.sw, c.sh, c.w, c.h);
        ASSERT_TRUE(scaled);
        for (int j = 0; j < c.h; ++j) {
            for (int i = 0; i < c.w; ++i) {
                // Division rounds down, so the index stays inside the source: for 474 to 800, the
                // last column 799 gives 378726 / 800 = 473. For 5 to 2, columns 0 and 1 take
                // source 0 and 2.
                const int x = i * c.sw / c.w, y = j * c.sh / c.h;
                ASSERT_EQ(0, std::memcmp(&scaled[(std::size_t(j) * c.w + i) * 4],
                                         &source[(std::size_t(y) * c.sw + x) * 4], 4))
                    << c.sw << "x" << c.sh << " to " << c.w << "x" << c.h << " at " << i << "," << j;
            }
        }
    }
}

TEST(PixelScaling, RefusesSizesOutsideTheBounds) {
    const PixelBuffer source = coordinatePicture(4, 4);
    EXPECT_FALSE(scaleNearest(source.get(), 4, 4, 0, 4));
    EXPECT_FALSE(scaleNearest(source.get(), 4, 4, 4, -1));
    // Each side fits an int, but the 10,000,000,000 pixels together do not.
    EXPECT_FALSE(scaleNearest(source.get(), 4, 4, 100000, 100000));
}

}  // namespace
}  // namespace slideshow
