// A package read in pieces: the acceptance rule against the size the source reports, records
// read the way a package held whole is walked, and no byte read that the rows don't point to.
#include "show/lazy_package.h"

#include <gtest/gtest.h>

#include <string>

#include "package_fixtures.h"
#include "support/memory_source.h"

namespace slideshow {
namespace {

using test::MemorySource;
using testing::bodyOffsetOf;
using testing::rowOffset;
using testing::setWord;
using testing::twoSlidePackage;

// Opens packages through a MemorySource, which logs the offset and length of each read, and checks
// both the records and the reads it took to get them. LazyPackage::open reads the header and table
// and judges the size; load then fetches one row's record on demand. Where a record should be
// good, it is compared with what ShowPackage gives for the same bytes or with known text. Further
// tests use wrong sizes, bad offsets and a failing source to show what a damaged row costs.
std::string text(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// For tests that don't need the declared size. The package goes on reading from source in load, so
// source must outlive it.
std::optional<LazyPackage> openSource(MemorySource& source, SourceRefusal& refusal) {
    std::uint32_t declared = 0;
    return LazyPackage::open(source, refusal, declared);
}

TEST(LazyPackage, RefusesAsTheWholePackageIsRefusedWithTheBrowsersWords) {
    std::vector<std::uint8_t> cut = twoSlidePackage();
    cut.resize(cut.size() - 5);
    // Longer than a header, so it is refused for its content and not for being short.
    std::vector<std::uint8_t> noise(300, 0x41);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        SourceRefusal expected;
        std::string message;
    };
    const Case cases[] = {
        {"empty", {}, SourceRefusal::empty, "show.show is empty"},
        {"three bytes", {3, 0, 0}, SourceRefusal::notPackage, "show.show is not a show package"},
        {"text", noise, SourceRefusal::notPackage, "show.show is not a show package"},
        {"cut short", cut, SourceRefusal::sizeMismatch, "show.show is damaged: it holds " +
                                                            std::to_string(cut.size()) +
                                                            " bytes where its header says " +
                                                            std::to_string(cut.size() + 5) +
                                                            " (cut short)"},
    };
    for (const Case& c : cases) {
        MemorySource source(c.bytes);
        SourceRefusal refusal = SourceRefusal::none;
        std::uint32_t declared = 0;
        EXPECT_FALSE(LazyPackage::open(source, refusal, declared)) << c.what;
        EXPECT_EQ(refusal, c.expected) << c.what;
        // The declared size that open filled in goes into the message; for the cut package it is 5
        // more than the bytes present.
        EXPECT_EQ(sourceRefusalText("show.show", refusal, c.bytes.size(), declared), c.message)
            << c.what;
    }
    // The size the server reports is what the size word is held against.
    MemorySource longer(twoSlidePackage());
    // The bytes are whole and only the reported size is one too large, yet that alone refuses the
    // package.
    longer.reportSize(longer.size() + 1);
    SourceRefusal refusal = SourceRefusal::none;
    EXPECT_FALSE(openSource(longer, refusal));
    EXPECT_EQ(refusal, SourceRefusal::sizeMismatch);
}

TEST(LazyPackage, ReadsTheHeaderTableAndEachRecordOnlyOnce) {
    const std::vector<std::uint8_t> bytes = twoSlidePackage();
    MemorySource source(bytes);
    SourceRefusal refusal = SourceRefusal::none;
    const auto package = openSource(source, refusal);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->rowCount(), 2u);
    // The 108-byte header and two table rows of 16 bytes; no record has been touched yet.
    EXPECT_EQ(source.bytesRead, 108u + 32u);
    const auto whole = ShowPackage::accept(bytes);
    for (std::size_t row = 0; row < 2; ++row) {
        // Clears the log of single reads only; bytesRead keeps adding up for the check after the
        // loop.
        source.reads.clear();
        const auto loaded = package->load(row);
        ASSERT_TRUE(loaded) << row;
        const SlideRecord expected = whole->walk(row).record;
        EXPECT_EQ(loaded->record.name, expected.name);
        EXPECT_EQ(loaded->record.hasCaption, expected.hasCaption);
        EXPECT_EQ(loaded->record.caption, expected.caption);
        EXPECT_EQ(text(loaded->record.picture), text(expected.picture));
        EXPECT_EQ(text(loaded->record.sound), text(expected.sound));
        // One read, of exactly the record.
        ASSERT_EQ(source.reads.size(), 1u);
        EXPECT_EQ(source.reads[0].first, bodyOffsetOf(bytes, row));
        EXPECT_EQ(source.reads[0].second, loaded->bytes.size());
    }
    // Header, table and both records add up to the whole package, so no byte was fetched twice.
    EXPECT_EQ(source.bytesRead, bytes.size());
}

TEST(LazyPackage, WrongBodySizesCostAFewMoreReadsButNotTheRecord) {
    // Zero, a small wrong size and one far beyond the package's end: the row's size is only a
    // hint, and the lengths inside the record decide.
    for (const std::uint32_t bodySize : {0u, 20u, 0x7FFFFFFFu}) {
        std::vector<std::uint8_t> bytes = twoSlidePackage();
        setWord(bytes, rowOffset(0) + 4, bodySize);
        MemorySource source(bytes);
        SourceRefusal refusal = SourceRefusal::none;
        const auto package = openSource(source, refusal);
        ASSERT_TRUE(package);
        const auto loaded = package->load(0);
        ASSERT_TRUE(loaded) << bodySize;
        EXPECT_EQ(loaded->record.caption, "first");
        EXPECT_EQ(text(loaded->record.sound), "clip-a");
        // The log was not cleared after opening, so the limit of 8 reads covers open and load
        // together.
        EXPECT_LE(source.reads.size(), 2u + 1u + 4u + 1u) << bodySize;
    }
}

TEST(LazyPackage, RowsPointingOutsideOrUnreadableGiveNoRecord) {
    std::vector<std::uint8_t> bytes = twoSlidePackage();
    // One byte past the end.
    setWord(bytes, rowOffset(0) + 8, static_cast<std::uint32_t>(bytes.size() + 1));
    // Row 1's picture length runs past the end.
    const std::size_t second = bodyOffsetOf(bytes, 1);
    setWord(bytes, second + 4 + 6 + 4, 1000);
    MemorySource source(bytes);
    SourceRefusal refusal = SourceRefusal::none;
    const auto package = openSource(source, refusal);
    // Opening succeeds all the same: bad rows show only when they are loaded.
    ASSERT_TRUE(package);
    EXPECT_FALSE(package->load(0));
    EXPECT_FALSE(package->load(1));
    // Nothing past the package's end was asked for.
    for (const auto& [offset, length] : source.reads) EXPECT_LE(offset + length, bytes.size());

    MemorySource failing(twoSlidePackage());
    // Only row 0's offset was changed in bytes, so row 1's is still right for this untouched
    // package. The failure lies 2 bytes into row 1's record and leaves row 0 readable.
    failing.failAt = bodyOffsetOf(bytes, 1) + 2;
    const auto flaky = openSource(failing, refusal);
    ASSERT_TRUE(flaky);
    EXPECT_TRUE(flaky->load(0));
    EXPECT_FALSE(flaky->load(1));
}

}  // namespace
}  // namespace slideshow
