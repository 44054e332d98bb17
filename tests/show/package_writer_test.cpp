/*
 * Compares the writer's output byte by byte with a layout worked out by hand, then covers what it
 * refuses, how it stores an empty caption, and its consuming form. The expected bytes are spelled
 * out here rather than read back through the reader, so a mistake shared by both would still show.
 * Only the caption test goes through ShowPackage.
 */
#include "show/package_writer.h"

#include <gtest/gtest.h>

#include "package_fixtures.h"
#include "show/show_package.h"

namespace slideshow {
namespace {

using testing::bytesOf;
using testing::slide;
using testing::wordAt;

TEST(PackageWriter, LaysOutHeaderTableAndBodies) {
    PackageContents contents;
    contents.title = "Hi";
    contents.slides.push_back(slide("a.jpg", "cap", "PIC", "S"));
    contents.slides.push_back(slide("bb.jpg", std::nullopt, "PICTURE", ""));
    const PackageWriteResult written = writePackage(contents);
    ASSERT_EQ(written.error, "");
    const auto& bytes = written.bytes;

    const std::size_t firstBody = 108 + 2 * 16;
    // Each record has four 4-byte length words plus its data; names and captions count their NUL.
    // An absent caption or clip adds nothing, so both records come to 30 bytes and the package to
    // 200.
    const std::size_t firstSize = 16 + 6 + 4 + 3 + 1, secondSize = 16 + 7 + 0 + 7 + 0;
    ASSERT_EQ(bytes.size(), firstBody + firstSize + secondSize);
    // Only the title and slides were set, so the words after the size and the slide count are the
    // defaults of PackageContents.
    const std::uint32_t header[] = {static_cast<std::uint32_t>(bytes.size()), 2, 800, 600, 10,
                                    0x00FFFFFF, 1};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(wordAt(bytes, 4 * i), header[i]) << "header word " << i;
    }
    EXPECT_EQ(std::string(bytes.begin() + 28, bytes.begin() + 31), std::string("Hi\0", 3));
    for (std::size_t i = 31; i < 108; ++i) {
        ASSERT_EQ(bytes[i], 0) << "title padding at " << i;
    }
    const std::uint32_t rows[] = {0, firstSize, firstBody, 0,
                                  1, secondSize, firstBody + firstSize, 0};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(wordAt(bytes, 108 + 4 * i), rows[i]) << "table word " << i;
    }
    // The length is passed because the literal holds NULs, at which a plain conversion would stop.
    const std::string firstRecord("\x06\0\0\0a.jpg\0\x04\0\0\0cap\0\x03\0\0\0PIC\x01\0\0\0S",
                                  firstSize);
    EXPECT_EQ(std::string(bytes.begin() + firstBody, bytes.begin() + firstBody + firstSize),
              firstRecord);
    // Of the five NULs after the name, one ends it and four are the zero caption length.
    const std::string secondRecord("\x07\0\0\0bb.jpg\0\0\0\0\0\x07\0\0\0PICTURE\0\0\0\0",
                                   secondSize);
    EXPECT_EQ(std::string(bytes.end() - secondSize, bytes.end()), secondRecord);
}

TEST(PackageWriter, RefusesWhatTheLayoutCannotHold) {
    struct Case {
        const char* what;
        PackageContents contents;
    };
    PackageContents longTitle, nulTitle, nulCaption;
    // The title field has 80 bytes and one must hold the NUL, so 79 characters is the longest
    // title that fits.
    longTitle.title = std::string(80, 'x');
    nulTitle.title = std::string("a\0b", 3);
    nulCaption.slides.push_back(slide("a.jpg", std::string("x\0y", 3), "P", ""));
    const Case cases[] = {{"80-byte title", longTitle},
                          {"NUL in the title", nulTitle},
                          {"NUL in a caption", nulCaption}};
    for (const Case& c : cases) {
        const PackageWriteResult written = writePackage(c.contents);
        EXPECT_NE(written.error, "") << c.what;
        EXPECT_TRUE(written.bytes.empty()) << c.what;
    }
}

TEST(PackageWriter, EmptyCaptionStaysPresent) {
    PackageContents contents;
    // An empty caption still has its NUL to store, while an absent one has length 0; that is how
    // the reader tells them apart.
    contents.slides.push_back(slide("a.jpg", "", "P", ""));
    const auto bytes = writePackage(contents).bytes;
    const auto slides = ShowPackage::accept(bytes)->slides();
    ASSERT_EQ(slides.size(), 1u);
    EXPECT_TRUE(slides[0].hasCaption);
    EXPECT_EQ(slides[0].caption, "");
}

TEST(PackageWriter, ConsumingWriteGivesTheSameBytesAndReleasesTheSlides) {
    PackageContents contents;
    contents.slides.push_back(slide("a.jpg", "first", "\xFF\xD8picture-a", "clip-a"));
    contents.slides.push_back(slide("b.jpg", std::nullopt, "\xFF\xD8picture-b", ""));
    // The copying write has to come first, because the consuming one empties the contents.
    const auto copied = writePackage(contents).bytes;
    const auto consumed = writePackage(std::move(contents)).bytes;
    EXPECT_EQ(consumed, copied);
    // Passes whether the slides stay in place with empty buffers or the vector itself has been
    // emptied.
    for (const PackageSlide& released : contents.slides) {  // NOLINT: moved-from on purpose
        EXPECT_TRUE(released.picture.empty());
        EXPECT_TRUE(released.sound.empty());
    }
}

}  // namespace
}  // namespace slideshow
