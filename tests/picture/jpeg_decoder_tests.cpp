#include "picture/jpeg_decoder.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture/jpeg_encoder.h"

namespace slideshow {
namespace {


struct Decoded {
    PixelBuffer pixels;
    std::int32_t width = -1;
    std::int32_t height = -1;
    const std::uint8_t* at(int x, int y) const { return &pixels[(std::size_t(y) * width + x) * 4]; }
};

Decoded decode(const std::vector<std::uint8_t>& jpeg) {
    Decoded d;
    d.pixels = decodeJpegToPixels(jpeg.data(), static_cast<std::int32_t>(jpeg.size()), d.width, d.height);
    return d;
}

std::vector<std::uint8_t> photo(JpegDescription description) {
    return encodeJpeg(description, [kind = description.kind](int x, int y, std::uint8_t* s) { photoLikeSamples(kind, x, y, s); });
}

// Mean absolute difference between decoded byte `byte` and source sample `sample` per pixel.
double meanError(const Decoded& d, const JpegDescription& description, int byte, int sample) {
    double sum = 0;
    std::uint8_t s[4];
    for (int y = 0; y < d.height; ++y) {
        for (int x = 0; x < d.width; ++x) {
            photoLikeSamples(description.kind, x, y, s);
            sum += std::abs(int(d.at(x, y)[byte]) - int(s[sample]));
        }
    }
    return sum / (double(d.width) * d.height);
}

TEST(JpegDecoder, GreyPictureFillsBlueGreenRedWithTheGreyValue) {
    const JpegDescription description{.width = 37, .height = 23, .kind = JpegKind::Grey};
    const Decoded d = decode(photo(description));
    ASSERT_TRUE(d.pixels);
    EXPECT_EQ(d.width, 37);
    EXPECT_EQ(d.height, 23);
    for (int y = 0; y < d.height; ++y) {
        for (int x = 0; x < d.width; ++x) {
            const std::uint8_t* p = d.at(x, y);
            ASSERT_EQ(p[0], p[2]) << x << "," << y;
            ASSERT_EQ(p[1], p[2]) << x << "," << y;
        }
    }
    EXPECT_LT(meanError(d, description, 0, 0), 4.0);
}

TEST(JpegDecoder, ColourSamplesComeBlueGreenRed) {
    // Red in the top-left quarter, blue in the top-right, green below; blocks of 32 pixels so
    // that 2 x 2 chroma stays uniform inside them.
    const auto jpeg = encodeJpeg({.width = 64, .height = 64}, [](int x, int y, std::uint8_t* rgb) {
        rgb[0] = (y < 32 && x < 32) ? 255 : 0;
        rgb[1] = y >= 32 ? 255 : 0;
        rgb[2] = (y < 32 && x >= 32) ? 255 : 0;
    });
    const Decoded d = decode(jpeg);
    ASSERT_TRUE(d.pixels);
    // The pixels on either side of the colour edges keep their own colour: chroma is
    // replicated, not interpolated across the edge.
    struct Case { int x, y; int blue, green, red; };
    for (const Case c : {Case{0, 0, 0, 0, 255}, Case{48, 8, 255, 0, 0}, Case{8, 48, 0, 255, 0},
                         Case{31, 8, 0, 0, 255}, Case{32, 8, 255, 0, 0}, Case{8, 31, 0, 0, 255},
                         Case{8, 32, 0, 255, 0}}) {
        const std::uint8_t* p = d.at(c.x, c.y);
        EXPECT_NEAR(p[0], c.blue, 3) << "blue at " << c.x << "," << c.y;
        EXPECT_NEAR(p[1], c.green, 3) << "green at " << c.x << "," << c.y;
        EXPECT_NEAR(p[2], c.red, 3) << "red at " << c.x << "," << c.y;
    }
}

TEST(JpegDecoder, ProgressivePictureDecodesWholeAndTheSameEachTime) {
    const JpegDescription description{.width = 800, .height = 600, .progressive = true, .quality = 90};
    const auto jpeg = photo(description);
    const Decoded first = decode(jpeg);
    ASSERT_TRUE(first.pixels);
    EXPECT_EQ(first.width, 800);
    EXPECT_EQ(first.height, 600);
    EXPECT_EQ(std::size_t(first.width) * first.height * 4, 1'920'000u);
    for (int c = 0; c < 3; ++c) EXPECT_LT(meanError(first, description, 2 - c, c), 15.0) << "sample " << c;

    const Decoded second = decode(jpeg);
    ASSERT_TRUE(second.pixels);
    for (std::size_t i = 0; i < 1'920'000u; i += 4) {
        for (int b = 0; b < 3; ++b) ASSERT_EQ(first.pixels[i + b], second.pixels[i + b]) << i;
    }
}

TEST(JpegDecoder, SegmentsLongerThanTheInputChunkAreSkipped) {
    const JpegDescription plain{.width = 48, .height = 32, .kind = JpegKind::Colour};
    const Decoded expected = decode(photo(plain));
    ASSERT_TRUE(expected.pixels);
    for (const int bytes : {4000, 4094, 4095, 4096, 9000, 65533}) {
        JpegDescription description = plain;
        description.skippedMarkerBytes = bytes;
        const Decoded d = decode(photo(description));
        ASSERT_TRUE(d.pixels) << bytes;
        ASSERT_EQ(d.width, 48) << bytes;
        for (std::size_t i = 0; i < 48 * 32 * 4; i += 4) {
            ASSERT_EQ(0, std::memcmp(&d.pixels[i], &expected.pixels[i], 3)) << bytes << " at " << i / 4;
        }
    }
}

TEST(JpegDecoder, CmykSamplesAreStoredUnchanged) {
    const JpegDescription description{.width = 40, .height = 24, .kind = JpegKind::Cmyk};
    const Decoded d = decode(photo(description));
    ASSERT_TRUE(d.pixels);
    EXPECT_EQ(d.width, 40);
    for (int c = 0; c < 4; ++c) EXPECT_LT(meanError(d, description, c, c), 4.0) << "sample " << c;
}

TEST(JpegDecoder, TwoComponentPictureGivesBlackRowsOfTheRightSize) {
    const auto jpeg = encodeJpeg({.width = 9, .height = 5, .kind = JpegKind::TwoComponent},
                                 [](int, int, std::uint8_t* s) { s[0] = s[1] = 200; });
    const Decoded d = decode(jpeg);
    ASSERT_TRUE(d.pixels);
    EXPECT_EQ(d.width, 9);
    EXPECT_EQ(d.height, 5);
    for (std::size_t i = 0; i < 9 * 5 * 4; ++i) ASSERT_EQ(d.pixels[i], 0) << i;
}

// Position of the start-of-scan marker, and the start of the entropy-coded data after it.
std::size_t scanMarker(const std::vector<std::uint8_t>& jpeg) {
    for (std::size_t i = 2; i + 3 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) return i;
    }
    return 0;
}

std::size_t scanDataStart(const std::vector<std::uint8_t>& jpeg) {
    const std::size_t i = scanMarker(jpeg);
    return i + 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]);
}

TEST(JpegDecoder, CutOrDamagedScanDataStillGivesTheWholePictureSilently) {
    const auto jpeg = photo({.width = 200, .height = 150, .kind = JpegKind::Colour});
    const Decoded whole = decode(jpeg);
    ASSERT_TRUE(whole.pixels);
    const std::size_t scan = scanDataStart(jpeg);
    ASSERT_GT(scanMarker(jpeg), 0u);

    auto cut = jpeg;
    cut.resize(scan + (jpeg.size() - scan) / 2);
    auto damaged = jpeg;
    for (std::size_t i = scan + (jpeg.size() - scan) * 3 / 4; i < jpeg.size() - 40; ++i) damaged[i] = 0x5A;

    for (const auto* input : {&cut, &damaged}) {
        const char* name = input == &cut ? "cut" : "damaged";
        ::testing::internal::CaptureStderr();
        const Decoded d = decode(*input);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << name;
        ASSERT_TRUE(d.pixels) << name;
        EXPECT_EQ(d.width, 200) << name;
        EXPECT_EQ(d.height, 150) << name;
        // The first row of 16 x 16 blocks lies before the cut or the damage.
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 200; ++x) {
                for (int b = 0; b < 3; ++b) ASSERT_EQ(d.at(x, y)[b], whole.at(x, y)[b]) << name << " " << x << "," << y;
            }
        }
    }
}

TEST(JpegDecoder, UndecodableInputGivesNothingAndDecodingGoesOn) {
    auto tooLarge = encodeJpeg({.width = 16, .height = 16}, [](int, int, std::uint8_t* s) { s[0] = s[1] = s[2] = 9; });
    for (std::size_t i = 0; i + 8 < tooLarge.size(); ++i) {
        if (tooLarge[i] == 0xFF && tooLarge[i + 1] == 0xC0) {  // SOF0: height, then width at +5
            tooLarge[i + 5] = tooLarge[i + 7] = 0xFF;
            tooLarge[i + 6] = tooLarge[i + 8] = 0xD0;
            break;
        }
    }
    const std::vector<std::uint8_t> good = photo({.width = 8, .height = 8});
    struct Case { const char* name; std::vector<std::uint8_t> bytes; };
    const Case cases[] = {
        {"zero length", {}},
        {"three letters", {'a', 'b', 'c'}},
        {"tables only", encodeTablesOnly()},
        {"start of image then nothing", {0xFF, 0xD8}},
        {"header without a scan", std::vector<std::uint8_t>(good.begin(), good.begin() + scanMarker(good))},
        {"65488 x 65488 pixels", tooLarge},
    };
    for (const Case& c : cases) {
        Decoded d;
        d.width = d.height = 7;
        d.pixels = decodeJpegToPixels(c.bytes.data(), static_cast<std::int32_t>(c.bytes.size()), d.width, d.height);
        EXPECT_FALSE(d.pixels) << c.name;
        EXPECT_EQ(d.width, 0) << c.name;
        EXPECT_EQ(d.height, 0) << c.name;

        const Decoded next = decode(good);
        EXPECT_TRUE(next.pixels) << "after " << c.name;
        EXPECT_EQ(next.width, 8) << "after " << c.name;
    }
}

}  // namespace
}  // namespace slideshow
