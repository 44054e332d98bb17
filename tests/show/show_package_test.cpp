/*
 * Exercises the package reader in two stages: acceptance, which looks at the size word and the
 * room for a header, and the walk, which follows each table row to its record. Packages come from
 * the writer and are then changed one word or byte at a time, so each expectation hangs on a known
 * change. A bad record costs only its own slide, while a bad size word costs the whole package.
 * Slides are views into the byte vector, which therefore has to stay alive while they are read.
 */
#include "show/show_package.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "package_fixtures.h"

namespace slideshow {
namespace {

using testing::bodyOffsetOf;
using testing::rowOffset;
using testing::setWord;
using testing::twoSlidePackage;
using testing::wordAt;

// Copies a byte view into a string so that it can be compared with a literal.
std::string text(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<std::uint8_t> emptyPackage() { return writePackage(PackageContents{}).bytes; }

TEST(PackageAcceptance, FirstWordMustEqualTheByteCount) {
    struct Case {
        const char* what;
        std::size_t size;
        std::uint32_t sizeWord;
        Acceptance expected;
    };
    const Case cases[] = {
        {"empty 108-byte package", 108, 108, Acceptance::accepted},
        {"size word one more than the bytes", 108, 109, Acceptance::sizeMismatch},
        {"size word one less than the bytes", 108, 107, Acceptance::sizeMismatch},
        {"no room for the size word", 3, 3, Acceptance::tooShort},
        {"size word alone, no header", 4, 4, Acceptance::headerIncomplete},
        {"one byte short of a header", 107, 107, Acceptance::headerIncomplete},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes(c.size, 0);
        // Writes the size word low byte first, stopping early for the three-byte case; setWord
        // needs four bytes to be there. The rest stays zero, so the 108-byte cases have an entry
        // count of 0.
        for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(c.sizeWord >> (8 * i));
        }
        EXPECT_EQ(checkAcceptance(bytes), c.expected) << c.what;
        EXPECT_EQ(ShowPackage::accept(bytes).has_value(), c.expected == Acceptance::accepted)
            << c.what;
    }
}

TEST(PackageAcceptance, EmptyPackageHasNoSlides) {
    const auto bytes = emptyPackage();
    ASSERT_EQ(bytes.size(), 108u);
    const auto package = ShowPackage::accept(bytes);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->rowCount(), 0u);
    EXPECT_TRUE(package->slides().empty());
    // The title comes from the default in PackageContents, as nothing was set.
    EXPECT_EQ(package->header().title(), "SlideShow");
}

TEST(PackageWalk, CaptionsAndClipsAbsentOrPresent) {
    const auto bytes = twoSlidePackage();
    const auto package = ShowPackage::accept(bytes);
    ASSERT_TRUE(package);
    const auto slides = package->slides();
    ASSERT_EQ(slides.size(), 2u);

    EXPECT_EQ(slides[0].name, "a.jpg");
    EXPECT_TRUE(slides[0].hasCaption);
    EXPECT_EQ(slides[0].caption, "first");
    EXPECT_EQ(text(slides[0].picture), "\xFF\xD8picture-a");
    EXPECT_EQ(text(slides[0].sound), "clip-a");

    EXPECT_EQ(slides[1].name, "b.jpg");
    EXPECT_FALSE(slides[1].hasCaption);
    EXPECT_EQ(slides[1].caption, "");
    EXPECT_EQ(text(slides[1].picture), "\xFF\xD8picture-bb");
    EXPECT_TRUE(slides[1].sound.empty());

    // Views into the block, not copies.
    EXPECT_GE(slides[1].picture.data(), bytes.data());
    EXPECT_LE(slides[1].picture.data() + slides[1].picture.size(), bytes.data() + bytes.size());
}

TEST(PackageWalk, NegativeSoundLengthMeansNoClip) {
    auto bytes = twoSlidePackage();
    // Record of row 0: name length, "a.jpg\0", caption length, "first\0", picture length, ...
    const std::size_t soundWord = bodyOffsetOf(bytes, 0) + 4 + 6 + 4 + 6 + 4 + 11;
    // Makes sure the sum above, 35 bytes into the record, really lands on the length of "clip-a"
    // before it is changed.
    ASSERT_EQ(wordAt(bytes, soundWord), 6u);
    // A negative length is a fault for the name, caption and picture, but here it only means
    // silence: the slide stays in the list with an empty sound.
    setWord(bytes, soundWord, static_cast<std::uint32_t>(-6));
    const auto slides = ShowPackage::accept(bytes)->slides();
    ASSERT_EQ(slides.size(), 2u);
    EXPECT_TRUE(slides[0].sound.empty());
}

TEST(PackageWalk, BodiesAreFoundByOffsetInRowOrder) {
    auto bytes = twoSlidePackage();
    const std::uint32_t first = bodyOffsetOf(bytes, 0), second = bodyOffsetOf(bytes, 1);
    // Only the offsets are swapped. The size words stay with their rows, 45 and 34, and now
    // disagree with the bodies they point to, which does not disturb the walk.
    setWord(bytes, rowOffset(0) + 8, second);
    setWord(bytes, rowOffset(1) + 8, first);
    const auto slides = ShowPackage::accept(bytes)->slides();
    ASSERT_EQ(slides.size(), 2u);
    EXPECT_EQ(slides[0].name, "b.jpg");
    EXPECT_EQ(slides[1].name, "a.jpg");
}

TEST(PackageWalk, UnreadFieldsMayHoldAnything) {
    auto bytes = twoSlidePackage();
    setWord(bytes, 20, 0xDEADBEEF);  // headerColor
    // These words can be overwritten because the walk takes a record's place from the offset at
    // row + 8 and its extent from the lengths inside the record.
    for (std::size_t row = 0; row < 2; ++row) {
        setWord(bytes, rowOffset(row) + 0, 0x80000000u + row);  // entryIndex
        setWord(bytes, rowOffset(row) + 4, 0xFFFFFFFF);         // bodySize
        setWord(bytes, rowOffset(row) + 12, 12345);             // reserved
    }
    const auto slides = ShowPackage::accept(bytes)->slides();
    ASSERT_EQ(slides.size(), 2u);
    EXPECT_EQ(slides[0].caption, "first");
    EXPECT_EQ(text(slides[1].picture), "\xFF\xD8picture-bb");
}

TEST(PackageHeaderFields, TitleFillsItsField) {
    PackageContents contents;
    contents.title = std::string(79, 'T');
    auto bytes = writePackage(contents).bytes;
    // The 79 letters take bytes 28 to 106, so the NUL is the last byte of the header.
    EXPECT_EQ(bytes[28 + 79], 0);
    EXPECT_EQ(ShowPackage::accept(bytes)->header().title(), contents.title);

    // Without a NUL the whole field is the title, and nothing beyond it.
    bytes[28 + 79] = 'U';
    // The package ends where the title field does, so a search for a NUL that ran past the field
    // would leave the block.
    EXPECT_EQ(ShowPackage::accept(bytes)->header().title(), contents.title + "U");
}

TEST(PackageHeaderFields, ReadsEveryHeaderWord) {
    PackageContents contents;
    contents.defaultWidth = 640;
    contents.defaultHeight = 480;
    contents.delayTicks = 25;
    contents.synchronize = 0;
    contents.title = "Holiday";
    const auto bytes = writePackage(contents).bytes;
    const PackageHeader header = ShowPackage::accept(bytes)->header();
    // With no slides the package is the bare header, so its size is 108 and its entry count 0.
    EXPECT_EQ(header.packageSize(), 108u);
    EXPECT_EQ(header.entryCount(), 0);
    EXPECT_EQ(header.defaultWidth(), 640);
    EXPECT_EQ(header.defaultHeight(), 480);
    EXPECT_EQ(header.delayTicks(), 25);
    EXPECT_EQ(header.headerColor(), 0x00FFFFFFu);
    EXPECT_EQ(header.synchronize(), 0);
    EXPECT_EQ(header.title(), "Holiday");
}

TEST(PackageWalk, TextWithoutNulStopsAtItsLength) {
    auto bytes = twoSlidePackage();
    const std::size_t nameEnd = bodyOffsetOf(bytes, 0) + 4 + 5;  // the name's NUL
    // The stored name length is 6, NUL included, so the overwritten byte becomes part of the name.
    // The caption's length word follows directly, and reading on to the next NUL would pull it in.
    bytes[nameEnd] = '!';
    EXPECT_EQ(ShowPackage::accept(bytes)->slides()[0].name, "a.jpg!");
}

// Bends row 1 (whose body is the last in the block) and expects that row alone to be left out.
TEST(MalformedPackage, RowsThatDoNotFitAreLeftOut) {
    const auto good = twoSlidePackage();
    // Row 1's body starts at 185 and the package ends at 219, so 34 bytes remain for the record;
    // the limits in the table follow from that.
    const std::size_t body = bodyOffsetOf(good, 1);
    const std::size_t size = good.size();
    // Row 1's record: name length, "b.jpg\0", caption length 0, picture length, 12 bytes,
    // sound length 0.
    const std::size_t nameWord = body, captionWord = body + 10, pictureWord = body + 14,
                      soundWord = body + 30;
    ASSERT_EQ(soundWord + 4, size);
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
        RecordFault expected;
    };
    // The fault names the first part that does not fit. From the picture data 16 bytes remain: a
    // length of 17 overruns them and gives pictureOutside, while 13 fits but leaves 3 bytes for
    // the 4-byte sound length, giving soundOutside. The caption data has 20 bytes ahead of it, so
    // 21 is the first length too long. The 0x7FFFFFFF rows would overflow a signed 32-bit position
    // if the length were added before being compared.
    const Case cases[] = {
        {"body offset negative", rowOffset(1) + 8, 0xFFFFFFFF, RecordFault::bodyOffsetOutside},
        {"body offset past the end", rowOffset(1) + 8, static_cast<std::uint32_t>(size + 1),
         RecordFault::bodyOffsetOutside},
        {"body offset at the very end", rowOffset(1) + 8, static_cast<std::uint32_t>(size),
         RecordFault::nameOutside},
        {"body offset three bytes before the end", rowOffset(1) + 8,
         static_cast<std::uint32_t>(size - 3), RecordFault::nameOutside},
        {"name length negative", nameWord, 0xFFFFFFFE, RecordFault::nameLengthNegative},
        {"name length huge", nameWord, 0x7FFFFFFF, RecordFault::nameOutside},
        {"caption length negative", captionWord, 0x80000000, RecordFault::captionLengthNegative},
        {"caption length past the end", captionWord, 21, RecordFault::captionOutside},
        {"picture length negative", pictureWord, 0xFFFFFFFF, RecordFault::pictureLengthNegative},
        {"picture length one too many", pictureWord, 13, RecordFault::soundOutside},
        {"picture length past the end", pictureWord, 17, RecordFault::pictureOutside},
        {"sound length one byte past the end", soundWord, 1, RecordFault::soundOutside},
        {"sound length huge", soundWord, 0x7FFFFFFF, RecordFault::soundOutside},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one fault from hiding the next.
        auto bytes = good;
        setWord(bytes, c.offset, c.value);
        const auto package = ShowPackage::accept(bytes);
        // The size word is untouched, so the package is still accepted and the fault shows only in
        // the walk.
        ASSERT_TRUE(package) << c.what;
        EXPECT_EQ(package->walk(1).fault, c.expected) << c.what;
        const auto slides = package->slides();
        ASSERT_EQ(slides.size(), 1u) << c.what;
        EXPECT_EQ(slides[0].name, "a.jpg") << c.what;
    }
}

TEST(MalformedPackage, EntryCountIsCutToTheRowsThatFit) {
    struct Case {
        std::uint32_t entryCount;
        std::size_t expectedRows;
    };
    auto good = twoSlidePackage();
    // 111 bytes follow the header, room for 6 whole rows; the 15 bytes left over do not make a
    // seventh.
    const std::size_t fitting = (good.size() - 108) / 16;
    // The count is read as signed, so 0xFFFFFFFF is -1 and gives no rows instead of being cut to
    // 6. A count of 3 fits and stays, although the third row lies over the first record.
    const Case cases[] = {{0x7FFFFFFF, fitting}, {0xFFFFFFFF, 0}, {0x80000000, 0}, {3, 3}};
    for (const Case& c : cases) {
        auto bytes = good;
        setWord(bytes, 4, c.entryCount);
        const auto package = ShowPackage::accept(bytes);
        ASSERT_TRUE(package);
        EXPECT_EQ(package->rowCount(), c.expectedRows) << c.entryCount;
        const auto slides = package->slides();  // walks every row without leaving the block
        // Rows past the second are record bytes read as table entries. Whether they yield slides
        // is left open; the two real ones must come first.
        if (c.expectedRows >= 2) {
            ASSERT_GE(slides.size(), 2u);
            EXPECT_EQ(slides[1].name, "b.jpg");
        }
    }
}

}  // namespace
}  // namespace slideshow
