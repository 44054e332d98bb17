/*
 * Checks the JPEG decoder on pictures that are mostly encoded in memory, so the right answer can
 * be computed instead of stored. A sample function feeds the encoder, the result is decoded
 * through decodeJpegToPixels or decodeJpeg, and the pixels are compared with the same function,
 * with known colours or with an undamaged decode. Other tests first patch, cut or overwrite the
 * encoded bytes, finding their way by the frame and scan markers, and then check the reported
 * failure, warnings and sizes. Output is four bytes a pixel, blue first, with rows packed without
 * padding. The tests share helpers but no state.
 */
#include "picture/jpeg_decoder.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "picture/jpeg_encoder.h"
#include "support/jpeg_segments.h"
#include "support/test_files.h"

namespace slideshow {
namespace {

using test::withFrame;


// A decoded picture with its size. The sizes start at -1, which no decode should report, so a
// decoder that left them unset would show up in the size checks. at() gives the first of a pixel's
// four bytes and checks no bounds: it needs a successful decode and a position inside the picture.
struct Decoded {
    PixelBuffer pixels;
    std::int32_t width = -1;
    std::int32_t height = -1;
    const std::uint8_t* at(int x, int y) const { return &pixels[(std::size_t(y) * width + x) * 4]; }
};

// The decoder writes the size through references into the same struct, so pixels and size belong
// together. Failure shows as empty pixels, which callers test before they use at().
Decoded decode(const std::vector<std::uint8_t>& jpeg) {
    Decoded d;
    d.pixels = decodeJpegToPixels(jpeg.data(), static_cast<std::int32_t>(jpeg.size()), d.width, d.height);
    return d;
}

// Encodes a picture whose samples depend only on kind and position. meanError can therefore work
// out the source again for any pixel, and no test has to keep a copy of it.
std::vector<std::uint8_t> photo(JpegDescription description) {
    return encodeJpeg(description, [kind = description.kind](int x, int y, std::uint8_t* s) { photoLikeSamples(kind, x, y, s); });
}

// Mean absolute difference between decoded byte `byte` and source sample `sample` per pixel.
double meanError(const Decoded& d, const JpegDescription& description, int byte, int sample) {
    // Source samples are recomputed at the decoded coordinates, so this suits only pictures
    // decoded at full size and not turned. The size must not be zero, or the final division has no
    // meaning; callers assert the pixels first. The buffer has room for four samples, enough for
    // the ink kinds too.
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

// Neither side is a multiple of 8: 37 is four blocks and 5 pixels, 23 is two blocks and 7. The
// blocks at the right and lower edges are thus only partly shown, and a mistake in cropping them
// would raise the error.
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
    // Columns 31 and 32 in row 8 lie on either side of the red-blue edge, rows 31 and 32 in column
    // 8 on either side of the red-green one. Blending chroma over an edge would move these pixels
    // much further than the tolerance of 3, which leaves room for lossy coding.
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
    // Source samples run red, green, blue but decoded bytes blue, green, red, hence 2 - c: sample
    // 0 (red) is compared with byte 2, sample 2 (blue) with byte 0.
    for (int c = 0; c < 3; ++c) EXPECT_LT(meanError(first, description, 2 - c, c), 15.0) << "sample " << c;

    const Decoded second = decode(jpeg);
    ASSERT_TRUE(second.pixels);
    // Steps through whole pixels and compares their three colour bytes exactly; the fourth byte is
    // left out of the comparison.
    for (std::size_t i = 0; i < 1'920'000u; i += 4) {
        for (int b = 0; b < 3; ++b) ASSERT_EQ(first.pixels[i + b], second.pixels[i + b]) << i;
    }
}

TEST(JpegDecoder, SegmentsLongerThanTheInputChunkAreSkipped) {
    const JpegDescription plain{.width = 48, .height = 32, .kind = JpegKind::Colour};
    const Decoded expected = decode(photo(plain));
    ASSERT_TRUE(expected.pixels);
    // The lengths lie just below, at and well above 4096. 65533 is the largest payload a JPEG
    // segment can have, because its 16-bit length also counts its own two bytes.
    for (const int bytes : {4000, 4094, 4095, 4096, 9000, 65533}) {
        JpegDescription description = plain;
        description.skippedMarkerBytes = bytes;
        const Decoded d = decode(photo(description));
        ASSERT_TRUE(d.pixels) << bytes;
        ASSERT_EQ(d.width, 48) << bytes;
        // The extra segment carries no picture data, so the pixels must match exactly. Skipping
        // one byte too many or too few would put the decoder out of step with the markers that
        // follow.
        for (std::size_t i = 0; i < 48 * 32 * 4; i += 4) {
            ASSERT_EQ(0, std::memcmp(&d.pixels[i], &expected.pixels[i], 3)) << bytes << " at " << i / 4;
        }
    }
}

// Blocks of 16 x 16 in ink, each with the colour it must show: red, green, blue, black, a grey
// from black ink alone, and white paper.
struct InkBlock {
    // Here 0 is no ink and 255 full ink. Each colour is what paper light leaves after its ink and
    // the black: red is (255 - cyan) * (255 - black) / 255. Black 128 with no other ink gives 255
    // * 127 / 255 = 127 in all three.
    std::uint8_t cyan, magenta, yellow, black;
    int red, green, blue;
};
constexpr InkBlock inkBlocks[] = {
    {0, 255, 255, 0, 255, 0, 0}, {255, 0, 255, 0, 0, 255, 0}, {255, 255, 0, 0, 0, 0, 255},
    {0, 0, 0, 255, 0, 0, 0},     {0, 0, 0, 128, 127, 127, 127}, {0, 0, 0, 0, 255, 255, 255},
};

TEST(JpegDecoder, CmykAndYcckPicturesShowTheirColours) {
    struct Case {
        const char* name;
        JpegKind kind;
        bool adobe;  // the samples are stored inverted, as Adobe's programs write them
    };
    for (const Case c : {Case{"plain CMYK", JpegKind::Cmyk, false}, Case{"Adobe CMYK", JpegKind::Cmyk, true},
                         Case{"Adobe YCCK", JpegKind::Ycck, true}}) {
        const int count = static_cast<int>(std::size(inkBlocks));
        const auto jpeg = encodeJpeg({.width = 16 * count, .height = 16, .kind = c.kind, .adobeMarker = c.adobe},
                                     [&](int x, int, std::uint8_t* s) {
                                         const InkBlock& b = inkBlocks[x / 16];
                                         // XOR with 255 turns a value v into 255 - v, and XOR with
                                         // 0 leaves it alone, so one table serves both ways of
                                         // storing. No cyan, 0, is stored as 255 in the Adobe
                                         // cases.
                                         const std::uint8_t flip = c.adobe ? 255 : 0;
                                         s[0] = b.cyan ^ flip, s[1] = b.magenta ^ flip;
                                         s[2] = b.yellow ^ flip, s[3] = b.black ^ flip;
                                     });
        const JpegDecodeResult r = decodeJpeg(jpeg.data(), std::int32_t(jpeg.size()));
        ASSERT_TRUE(r.pixels) << c.name;
        EXPECT_EQ(r.components, 4) << c.name;
        EXPECT_EQ(r.colourSpace, c.kind == JpegKind::Ycck ? JpegColourSpace::ycck : JpegColourSpace::cmyk) << c.name;
        EXPECT_EQ(r.adobeMarker, c.adobe) << c.name;
        for (int i = 0; i < count; ++i) {
            // Reads the middle of block i, row 8 and column 16 * i + 8, away from the neighbouring
            // colours. For block 2 in the 96 pixel wide picture that is column 40, byte (8 * 96 +
            // 40) * 4 = 3232.
            const std::uint8_t* p = &r.pixels[(std::size_t(8) * r.width + 16 * i + 8) * 4];
            EXPECT_NEAR(p[2], inkBlocks[i].red, 4) << c.name << " block " << i;
            EXPECT_NEAR(p[1], inkBlocks[i].green, 4) << c.name << " block " << i;
            EXPECT_NEAR(p[0], inkBlocks[i].blue, 4) << c.name << " block " << i;
        }
    }
}

TEST(JpegDecoder, ImageMagicksCmykPictureShowsItsColours) {
    if (std::string(IMAGEMAGICK_CONVERT).empty()) GTEST_SKIP() << "ImageMagick is not installed";
    // ImageMagick writes CMYK JPEGs the Adobe way: inverted samples and an APP14 segment.
    const std::string path = ::testing::TempDir() + "cmyk-" + std::to_string(::getpid()) + ".jpg";
    // The five 16 x 16 tiles are joined side by side into one 80 x 16 picture, in the order of the
    // expected colours below. The process id in the path keeps test processes running at the same
    // time from overwriting each other's file.
    const std::string command = std::string(IMAGEMAGICK_CONVERT) +
                                " -size 16x16 xc:red xc:lime xc:blue xc:black xc:white +append"
                                " -colorspace CMYK -quality 95 " + path;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<std::uint8_t> jpeg = test::readFile(path);
    // Removed as soon as it is in memory, so that a failing check further down leaves no file
    // behind.
    std::remove(path.c_str());
    const JpegDecodeResult r = decodeJpeg(jpeg.data(), std::int32_t(jpeg.size()));
    ASSERT_TRUE(r.pixels);
    ASSERT_EQ(r.components, 4);
    EXPECT_TRUE(r.adobeMarker);
    const int expected[][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}, {255, 255, 255}};
    for (int i = 0; i < 5; ++i) {
        const std::uint8_t* p = &r.pixels[(std::size_t(8) * r.width + 16 * i + 8) * 4];
        EXPECT_NEAR(p[2], expected[i][0], 6) << "block " << i;
        EXPECT_NEAR(p[1], expected[i][1], 6) << "block " << i;
        EXPECT_NEAR(p[0], expected[i][2], 6) << "block " << i;
    }
}

// Position of the start-of-scan marker, and the start of the entropy-coded data after it.
std::size_t scanMarker(const std::vector<std::uint8_t>& jpeg) {
    // Starts after the two-byte start-of-image marker and stops early enough that the two length
    // bytes after the found marker exist too. It is a plain byte search, so no earlier segment may
    // contain FF DA in its payload. Returns 0 when there is none, which cannot be a real position.
    for (std::size_t i = 2; i + 3 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) return i;
    }
    return 0;
}

// The scan header's big-endian length counts its own two bytes but not the marker, hence the extra
// 2. With three components the length is 12, so the data starts 14 bytes after the marker's first
// byte. The input must contain a scan.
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
    // Overwrites the last quarter of the scan data but spares the final 40 bytes, so the
    // end-of-image marker survives. 0x5A is not 0xFF, so the damage adds no false markers.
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
                // Equality is exact here, since these rows are decoded from bytes that both inputs
                // share with the whole picture.
                for (int b = 0; b < 3; ++b) ASSERT_EQ(d.at(x, y)[b], whole.at(x, y)[b]) << name << " " << x << "," << y;
            }
        }
    }
}

TEST(JpegDecoder, UndecodableInputGivesNothingWithTheReasonAndDecodingGoesOn) {
    const auto small = encodeJpeg({.width = 16, .height = 16}, [](int, int, std::uint8_t* s) { s[0] = s[1] = s[2] = 9; });
    // SOF0: precision at +4, height at +5, width at +7.
    const auto tooLarge = withFrame(small, [](auto& j, std::size_t i) {
        // i is the position of the frame marker's 0xFF. Sizes are big-endian, so FF D0 in both
        // fields gives 65488.
        j[i + 5] = j[i + 7] = 0xFF;
        j[i + 6] = j[i + 8] = 0xD0;
    });
    const auto over8192 = withFrame(small, [](auto& j, std::size_t i) {
        j[i + 5] = 0x20, j[i + 6] = 0x01;  // 8193 x 8192
        j[i + 7] = 0x20, j[i + 8] = 0x00;
    });
    // The marker changes along with the precision: baseline frames (C0) allow only 8-bit samples,
    // while extended sequential ones (C1) also allow 12.
    const auto twelveBit = withFrame(small, [](auto& j, std::size_t i) { j[i + 1] = 0xC1, j[i + 4] = 12; });
    const auto twoComponents = encodeJpeg({.width = 9, .height = 5, .kind = JpegKind::TwoComponent},
                                          [](int, int, std::uint8_t* s) { s[0] = s[1] = 200; });
    const std::vector<std::uint8_t> good = photo({.width = 8, .height = 8});
    struct Case { const char* name; std::vector<std::uint8_t> bytes; JpegFailure failure; };
    const Case cases[] = {
        {"zero length", {}, JpegFailure::notJpeg},
        {"three letters", {'a', 'b', 'c'}, JpegFailure::notJpeg},
        {"tables only", encodeTablesOnly(), JpegFailure::damagedHeader},
        {"start of image then nothing", {0xFF, 0xD8}, JpegFailure::damagedHeader},
        {"header without a scan", std::vector<std::uint8_t>(good.begin(), good.begin() + scanMarker(good)),
         JpegFailure::damagedHeader},
        {"65488 x 65488 pixels", tooLarge, JpegFailure::tooLarge},
        {"8193 x 8192 pixels", over8192, JpegFailure::tooLarge},
        {"12-bit samples", twelveBit, JpegFailure::twelveBitSamples},
        {"two components", twoComponents, JpegFailure::unsupportedComponents},
    };
    for (const Case& c : cases) {
        Decoded d;
        // Starts from 7 so that the zeros expected below must have been written by the failing
        // call.
        d.width = d.height = 7;
        d.pixels = decodeJpegToPixels(c.bytes.data(), static_cast<std::int32_t>(c.bytes.size()), d.width, d.height);
        EXPECT_FALSE(d.pixels) << c.name;
        EXPECT_EQ(d.width, 0) << c.name;
        EXPECT_EQ(d.height, 0) << c.name;
        const JpegDecodeResult r = decodeJpeg(c.bytes.data(), static_cast<std::int32_t>(c.bytes.size()));
        EXPECT_EQ(r.failure, c.failure) << c.name;
        EXPECT_FALSE(r.pixels) << c.name;

        // A good picture is decoded after each failure, to show that the failure leaves nothing
        // behind that upsets the next call.
        const Decoded next = decode(good);
        EXPECT_TRUE(next.pixels) << "after " << c.name;
        EXPECT_EQ(next.width, 8) << "after " << c.name;
    }
    // Even a refused picture reports what its header said, here the component count and the stored
    // width.
    const JpegDecodeResult two = decodeJpeg(twoComponents.data(), std::int32_t(twoComponents.size()));
    EXPECT_EQ(two.components, 2);
    EXPECT_EQ(two.storedWidth, 9);
}

TEST(JpegDecoder, ReportsWhatItSaw) {
    const auto jpeg = withExifSegment(photo({.width = 200, .height = 150, .kind = JpegKind::Colour}), 6);
    const JpegDecodeResult whole = decodeJpeg(jpeg.data(), std::int32_t(jpeg.size()));
    ASSERT_EQ(whole.failure, JpegFailure::none);
    EXPECT_EQ(whole.storedWidth, 200);
    EXPECT_EQ(whole.storedHeight, 150);
    EXPECT_EQ(whole.width, 150);  // as shown: turned a quarter
    EXPECT_EQ(whole.height, 200);
    EXPECT_EQ(whole.components, 3);
    EXPECT_EQ(whole.colourSpace, JpegColourSpace::ycbcr);
    EXPECT_FALSE(whole.adobeMarker);
    EXPECT_EQ(whole.orientation, 6);
    EXPECT_EQ(whole.scaleEighths, 8);
    EXPECT_EQ(whole.warnings, 0);
    EXPECT_FALSE(whole.truncated);

    // With headerOnly, empty pixels come with failure none. Missing pixels alone therefore do not
    // mean an error; the failure field decides.
    const JpegDecodeResult header = decodeJpeg(jpeg.data(), std::int32_t(jpeg.size()), {.headerOnly = true});
    EXPECT_EQ(header.failure, JpegFailure::none);
    EXPECT_FALSE(header.pixels);
    EXPECT_EQ(header.width, 150);
    EXPECT_EQ(header.height, 200);
    EXPECT_EQ(header.orientation, 6);

    auto cut = jpeg;
    cut.resize(scanDataStart(jpeg) + (jpeg.size() - scanDataStart(jpeg)) / 2);
    const JpegDecodeResult shortened = decodeJpeg(cut.data(), std::int32_t(cut.size()));
    ASSERT_TRUE(shortened.pixels);
    EXPECT_TRUE(shortened.truncated);
    EXPECT_GE(shortened.warnings, 1);

    auto damaged = jpeg;
    // Damage from 100 bytes into the scan up to 40 before the end leaves the end marker in place.
    // The decoder should warn about the data but not call the file truncated, unlike the cut one
    // above.
    for (std::size_t i = scanDataStart(jpeg) + 100; i < damaged.size() - 40; ++i) damaged[i] = 0x5A;
    const JpegDecodeResult spoilt = decodeJpeg(damaged.data(), std::int32_t(damaged.size()));
    ASSERT_TRUE(spoilt.pixels);
    EXPECT_FALSE(spoilt.truncated);
    EXPECT_GE(spoilt.warnings, 1) << spoilt.warnings;
}

// The decoder should take the smallest of 1/8 to 4/8 that covers the target both ways, and full
// size when none does. Sides round up. For 120 x 60 from 400 x 300, 2/8 gives a width of 100, too
// narrow, so 3/8 is used: 150 x 113, from 112.5.
TEST(JpegDecoder, ReducedDecodeCoversTheTarget) {
    const auto jpeg = photo({.width = 400, .height = 300, .kind = JpegKind::Colour, .quality = 90});
    const auto turned = withExifSegment(jpeg, 8);
    struct Case {
        // Points at one of the two vectors above, which outlive the table, so the cases hold no
        // copies of the picture.
        const std::vector<std::uint8_t>* jpeg;
        std::int32_t targetWidth, targetHeight;
        int eighths;
        std::int32_t width, height;
    };
    const Case cases[] = {
        {&jpeg, 50, 37, 1, 50, 38},     // 1/8 rounds up to 50 x 38
        {&jpeg, 51, 37, 2, 100, 75},
        {&jpeg, 100, 75, 2, 100, 75},
        {&jpeg, 120, 60, 3, 150, 113},
        {&jpeg, 200, 150, 4, 200, 150},  // exactly half
        {&jpeg, 201, 100, 8, 400, 300},  // more than half one way: full size
        {&jpeg, 0, 0, 8, 400, 300},
        {&turned, 75, 100, 2, 75, 100},  // the target is as shown; the sides swap
        {&turned, 100, 75, 3, 113, 150},
        {&turned, 151, 100, 8, 300, 400},
    };
    for (const Case& c : cases) {
        const JpegDecodeResult r = decodeJpeg(c.jpeg->data(), std::int32_t(c.jpeg->size()),
                                              {.targetWidth = c.targetWidth, .targetHeight = c.targetHeight});
        ASSERT_TRUE(r.pixels) << c.targetWidth << "x" << c.targetHeight;
        EXPECT_EQ(r.scaleEighths, c.eighths) << c.targetWidth << "x" << c.targetHeight;
        EXPECT_EQ(r.width, c.width) << c.targetWidth << "x" << c.targetHeight;
        EXPECT_EQ(r.height, c.height) << c.targetWidth << "x" << c.targetHeight;
    }
    // A reduced picture still looks like the whole: compare a quarter-size decode with the
    // source samples at the matching places.
    const JpegDecodeResult quarter = decodeJpeg(jpeg.data(), std::int32_t(jpeg.size()), {.targetWidth = 100, .targetHeight = 75});
    ASSERT_TRUE(quarter.pixels);
    double sum = 0;
    for (int y = 0; y < 75; ++y) {
        for (int x = 0; x < 100; ++x) {
            // At 2/8 each output pixel stands for 4 x 4 source pixels starting at (4x, 4y); the
            // last one, (99, 74), covers columns 396 to 399 and rows 296 to 299. Their 16 green
            // samples are averaged and compared with byte 1, which is green in both orders.
            double mean = 0;
            for (int dy = 0; dy < 4; ++dy) {
                for (int dx = 0; dx < 4; ++dx) {
                    std::uint8_t s[3];
                    photoLikeSamples(JpegKind::Colour, 4 * x + dx, 4 * y + dy, s);
                    mean += s[1];
                }
            }
            sum += std::abs(quarter.pixels[(std::size_t(y) * 100 + x) * 4 + 1] - mean / 16);
        }
    }
    EXPECT_LT(sum / (100 * 75), 12.0);
}

}  // namespace
}  // namespace slideshow
