// The Lanczos resampler of the package tool's fitted pictures.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "picture/picture_resampler.h"

namespace slideshow {
namespace {

// width x height pixels whose blue, green and red are value(x, y).
PixelBuffer filled(std::int32_t width, std::int32_t height,
                   const std::function<std::uint8_t(int, int)>& value) {
    PixelBuffer pixels = allocatePixels(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4;
            p[0] = p[1] = p[2] = value(x, y);
            p[3] = 0;
        }
    }
    return pixels;
}

std::uint8_t at(const PixelBuffer& pixels, std::int32_t width, int x, int y, int byte = 0) {
    return pixels[(static_cast<std::size_t>(y) * width + x) * 4 + byte];
}

TEST(PictureResampler, FlatColourStaysExactlyFlatAtEveryRatio) {
    PixelBuffer source = allocatePixels(97, 61);
    for (std::size_t i = 0; i < 97 * 61; ++i) {
        const std::uint8_t pixel[4] = {10, 128, 250, 77};
        std::memcpy(source.get() + 4 * i, pixel, 4);
    }
    const std::pair<int, int> sizes[] = {{97, 61}, {50, 30}, {13, 61}, {1, 1}, {96, 60}, {200, 90}};
    for (const auto& [width, height] : sizes) {
        const PixelBuffer out = resamplePixels(source.get(), 97, 61, width, height);
        ASSERT_TRUE(out);
        for (int i = 0; i < width * height; ++i) {
            ASSERT_EQ(out[4 * i], 10) << width << "x" << height;
            ASSERT_EQ(out[4 * i + 1], 128);
            ASSERT_EQ(out[4 * i + 2], 250);
            ASSERT_EQ(out[4 * i + 3], 0);  // the fourth byte carries nothing
        }
    }
}

TEST(PictureResampler, DetailTooFineToKeepBecomesItsAverage) {
    // One-pixel stripes halved: the filter keeps no trace of them (no aliasing into bands).
    const PixelBuffer stripes = filled(200, 40, [](int x, int) { return x % 2 ? 255 : 0; });
    const PixelBuffer out = resamplePixels(stripes.get(), 200, 40, 100, 20);
    ASSERT_TRUE(out);
    for (int y = 2; y < 18; ++y) {
        for (int x = 3; x < 97; ++x) {
            ASSERT_NEAR(at(out, 100, x, y), 127.5, 1.0) << x << "," << y;
        }
    }
}

TEST(PictureResampler, SmoothRampsAndEdgesKeepTheirPlace) {
    // A ramp of one step per pixel, shrunk by 3: output pixel x covers source 3x..3x+2.
    const PixelBuffer ramp = filled(240, 9, [](int x, int) { return x; });
    const PixelBuffer out = resamplePixels(ramp.get(), 240, 9, 80, 3);
    ASSERT_TRUE(out);
    for (int x = 4; x < 76; ++x) {
        EXPECT_NEAR(at(out, 80, x, 1), 3 * x + 1, 1.0) << x;
    }
    // A vertical edge stays where it was, and the picture is not shifted down or right.
    const PixelBuffer edge =
        filled(64, 64, [](int x, int y) { return x < 32 && y < 32 ? 200 : 20; });
    const PixelBuffer half = resamplePixels(edge.get(), 64, 64, 16, 16);
    ASSERT_TRUE(half);
    EXPECT_NEAR(at(half, 16, 2, 2), 200, 2);
    EXPECT_NEAR(at(half, 16, 13, 13), 20, 2);
    EXPECT_NEAR(at(half, 16, 7, 2) + at(half, 16, 8, 2), 220, 20);  // the edge between 7 and 8
}

TEST(PictureResampler, NoPixelsOrNoSizeGivesNothing) {
    const PixelBuffer one = filled(4, 4, [](int, int) { return 1; });
    EXPECT_FALSE(resamplePixels(nullptr, 4, 4, 2, 2));
    EXPECT_FALSE(resamplePixels(one.get(), 0, 4, 2, 2));
    EXPECT_FALSE(resamplePixels(one.get(), 4, 4, 0, 2));
    EXPECT_FALSE(resamplePixels(one.get(), 4, 4, 2, -1));
}

}  // namespace
}  // namespace slideshow
