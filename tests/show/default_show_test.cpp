// The default show generated at build time: its header, its table and the kinds of picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <jpeglib.h>
#include <unistd.h>

#include "package_fixtures.h"
#include "show/show_package.h"
#include "support/test_files.h"

namespace slideshow {
namespace {

// What the header of a JPEG tells about it. With ok false the other fields may be unset or
// describe a picture of an unexpected colour space; chromaSampling stays 0 unless there are three
// components.
struct JpegKind {
    bool ok = false;
    int width = 0, height = 0, components = 0;
    bool progressive = false;
    int lumaSampling = 0;    // h x 10 + v of the first component
    int chromaSampling = 0;  // of the others, when they agree, else -1
};

// Reads the header only and decodes no pixels, which is enough for size, colour and sampling.
JpegKind inspect(std::span<const std::uint8_t> picture) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before the decompressor is created, since creation
    // itself reports errors through it.
    info.err = jpeg_std_error(&errors);
    // Every picture here is ours; a libjpeg error ends the test run loudly, which is right.
    jpeg_create_decompress(&info);
    // libjpeg reads straight from the caller's bytes, so the picture must stay alive until the
    // decompressor is destroyed.
    jpeg_mem_src(&info, picture.data(), static_cast<unsigned long>(picture.size()));
    JpegKind kind;
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
        kind.ok = true;
        kind.width = static_cast<int>(info.image_width);
        kind.height = static_cast<int>(info.image_height);
        kind.components = info.num_components;
        kind.progressive = info.progressive_mode != 0;
        // Two factors are packed into one decimal number: 2 across and 2 down give 22.
        kind.lumaSampling = info.comp_info[0].h_samp_factor * 10 + info.comp_info[0].v_samp_factor;
        if (info.num_components == 3) {
            const int cb = info.comp_info[1].h_samp_factor * 10 + info.comp_info[1].v_samp_factor;
            const int cr = info.comp_info[2].h_samp_factor * 10 + info.comp_info[2].v_samp_factor;
            kind.chromaSampling = cb == cr ? cb : -1;
        }
        if (info.jpeg_color_space == JCS_GRAYSCALE && info.num_components != 1) kind.ok = false;
        // Three components in another colour space, such as RGB, are turned down, so a colour
        // picture that passes is YCbCr.
        if (info.num_components == 3 && info.jpeg_color_space != JCS_YCbCr) kind.ok = false;
    }
    jpeg_destroy_decompress(&info);
    return kind;
}

std::vector<std::uint8_t> readDefaultShow() { return test::readFile(SLIDESHOW_DEFAULT_SHOW_PATH); }

TEST(DefaultShow, HeaderAndTableAsSpecified) {
    const auto bytes = readDefaultShow();
    // 380 is where the bodies start: a header of 108 bytes and 17 rows of 16 bytes. The assertion
    // also keeps the fixed offsets used below inside the file.
    ASSERT_GT(bytes.size(), 380u) << SLIDESHOW_DEFAULT_SHOW_PATH;
    const auto package = ShowPackage::accept(bytes);
    ASSERT_TRUE(package);
    const PackageHeader header = package->header();
    EXPECT_EQ(header.packageSize(), bytes.size());
    EXPECT_EQ(header.entryCount(), 17);
    EXPECT_EQ(header.defaultWidth(), 800);
    EXPECT_EQ(header.defaultHeight(), 600);
    EXPECT_EQ(header.delayTicks(), 10);
    EXPECT_EQ(header.headerColor(), 0x00FFFFFFu);
    EXPECT_EQ(header.synchronize(), 1);
    EXPECT_EQ(header.title(), "SlideShow");
    // The title starts at byte 28 and has 9 letters, so bytes 37 to 107 must be zero padding.
    EXPECT_TRUE(std::all_of(bytes.begin() + 28 + 9, bytes.begin() + 108,
                            [](std::uint8_t b) { return b == 0; }));

    // Bodies follow the table in row order without gaps and end at the package's end.
    std::size_t expectedOffset = 380;
    for (std::size_t row = 0; row < 17; ++row) {
        const PackageEntry entry = package->entry(row);
        EXPECT_EQ(entry.entryIndex(), static_cast<std::int32_t>(row));
        EXPECT_EQ(entry.bodyOffset(), static_cast<std::int32_t>(expectedOffset));
        EXPECT_EQ(entry.reserved(), 0);
        const RecordWalk walked = package->walk(row);
        // The record is used only after a walk without fault, hence an assertion that stops the
        // test.
        ASSERT_EQ(walked.fault, RecordFault::none) << row;
        const SlideRecord& slide = walked.record;
        EXPECT_FALSE(slide.hasCaption);
        EXPECT_TRUE(slide.sound.empty());
        // Caption and sound are known to be absent here, so a body is 17 bytes more than its name
        // and picture: a 9-letter name and a 1000-byte picture give 1026.
        const std::size_t size = 16 + slide.name.size() + 1 + slide.picture.size();
        EXPECT_EQ(entry.bodySize(), static_cast<std::int32_t>(size));
        expectedOffset += size;
    }
    // The running offset has now passed the last body, so equality rules out stray bytes at the
    // end.
    EXPECT_EQ(expectedOffset, bytes.size());
}

TEST(DefaultShow, SixteenGreyBaselinePicturesAndOneProgressiveColourOne) {
    const auto bytes = readDefaultShow();
    const auto package = ShowPackage::accept(bytes);
    ASSERT_TRUE(package);
    const auto slides = package->slides();
    ASSERT_EQ(slides.size(), 17u);
    // Slides are counted by kind, not by position, so the colour picture may stand in any row.
    int grey = 0, colour = 0;
    std::vector<std::vector<std::uint8_t>> seen;
    for (const SlideRecord& slide : slides) {
        const JpegKind kind = inspect(slide.picture);
        ASSERT_TRUE(kind.ok) << slide.name;
        if (kind.components == 1) {
            ++grey;
            EXPECT_FALSE(kind.progressive) << slide.name;
            EXPECT_GE(kind.width, 470) << slide.name;
            EXPECT_LE(kind.width, 540) << slide.name;
            EXPECT_EQ(kind.height, 400) << slide.name;
        } else {
            ++colour;
            EXPECT_EQ(kind.components, 3);
            EXPECT_TRUE(kind.progressive);
            EXPECT_EQ(kind.width, 800);
            EXPECT_EQ(kind.height, 600);
            // Luma 2x2 against chroma 1x1 means the chroma planes have half the resolution in both
            // directions, known as 4:2:0.
            EXPECT_EQ(kind.lumaSampling, 22);
            EXPECT_EQ(kind.chromaSampling, 11);
        }
        seen.emplace_back(slide.picture.begin(), slide.picture.end());
    }
    EXPECT_EQ(grey, 16);
    EXPECT_EQ(colour, 1);
    // std::unique compares neighbours only, so equal pictures must first be sorted next to each
    // other. It returns the old end only when it found no duplicate.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "two slides are the same";
}

TEST(DefaultShow, GeneratorMakesTheSameBytesEveryRun) {
    std::string again =
        (std::filesystem::path(::testing::TempDir()) / "default-show-XXXXXX").string();
    // mkstemp replaces the XXXXXX in place, which is why the path is a modifiable string, and
    // creates the file. The descriptor is not needed because the generator is given the path.
    const int fd = ::mkstemp(again.data());
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Single quotes keep the shell from splitting paths that contain spaces.
    const std::string command =
        std::string("'") + DEFAULT_SHOW_GENERATOR_PATH + "' '" + again + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<std::uint8_t> bytes = test::readFile(again);
    std::filesystem::remove(again);
    // Comparing inside EXPECT_TRUE reports a mismatch without printing the bytes.
    EXPECT_TRUE(bytes == readDefaultShow());
}

}  // namespace
}  // namespace slideshow
