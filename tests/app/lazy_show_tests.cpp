// A show whose package is read in pieces (the web page's): it plays as the whole package
// does, reads each slide's record when it is needed, asks for the next one ahead, and keeps
// the records within their budget.
#include <algorithm>

#include "app_test_support.h"
#include "show/little_endian.h"
#include "support/memory_source.h"

namespace slideshow::testing {
namespace {

class LazyShowTest : public AppTest {
protected:
    bool startFrom(std::vector<std::uint8_t> bytes,
                   std::size_t recordBudget = defaultRecordBudget) {
        source = std::make_unique<test::MemorySource>(std::move(bytes));
        app = std::make_unique<SlideShowApp>(platform,
                                             std::make_unique<DescribedPcmSource>(openedClips));
        show().setRecordBudget(recordBudget);
        return app->initFromSource(*source, "holiday.show");
    }
    std::unique_ptr<test::MemorySource> source;
};

std::uint32_t wordIn(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return readLe32(std::span<const std::uint8_t>(bytes).subspan(at).first<4>());
}

std::uint64_t recordOffset(const std::vector<std::uint8_t>& bytes, int row) {
    return wordIn(bytes, 108 + 16 * static_cast<std::size_t>(row) + 8);
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST_F(LazyShowTest, PlaysReadingOnlyTheRecordsItShowsWithinTheBudget) {
    PackageContents contents = contentsOf(5);
    const std::vector<std::uint8_t> bytes = writePackage(contents).bytes;
    const std::size_t recordSize = wordIn(bytes, 108 + 4);
    // Room for about two records: every change lets one go.
    ASSERT_TRUE(startFrom(bytes, 2 * recordSize + recordSize / 2));
    EXPECT_EQ(platform.title, "Test show");
    EXPECT_EQ(show().currentIndex(), 0);
    EXPECT_EQ(caption(), "caption 0");
    // The header and table, and slide 0's record; slide 1's is asked for ahead.
    EXPECT_EQ(source->bytesRead, 108 + 16 * 5 + recordSize);
    ASSERT_FALSE(source->prefetched.empty());
    EXPECT_EQ(source->prefetched.back().first, recordOffset(bytes, 1));

    platform.click(playStopButtonId);
    for (int step = 1; step <= 7; ++step) {
        platform.click(nextButtonId);
        EXPECT_EQ(show().currentIndex(), step % 5);
        EXPECT_EQ(caption(), "caption " + std::to_string(step % 5));
        EXPECT_LE(show().recordBytesHeld(), show().recordBudget());
    }
    // Going round again reads records that were let go.
    EXPECT_GT(source->bytesRead, bytes.size());
}

TEST_F(LazyShowTest, TheRecordOfTheClipThatPlaysIsKept) {
    // Free mode: slide 0's clip plays on while the user goes through the show, with room for
    // one record and a half.
    PackageContents contents = contentsOf(4, 10, 0);
    contents.slides[0].sound = secondsClip(0, 30);
    const std::vector<std::uint8_t> bytes = writePackage(contents).bytes;
    ASSERT_TRUE(startFrom(bytes, wordIn(bytes, 108 + 16 + 4) * 3 / 2));
    ASSERT_TRUE(show().player().clipPlaying());
    platform.click(playStopButtonId);
    for (int step = 0; step < 3; ++step) platform.click(nextButtonId);
    EXPECT_EQ(show().currentIndex(), 3);
    ASSERT_TRUE(show().player().clipPlaying());
    EXPECT_EQ(show().player().slideIndex(), 0);
    platform.click(nextButtonId);
    EXPECT_EQ(show().currentIndex(), 0);
    // Slide 0's record was read once: it stayed while its clip played.
    const std::uint64_t first = recordOffset(bytes, 0);
    EXPECT_EQ(std::count_if(source->reads.begin(), source->reads.end(),
                            [first](const auto& read) { return read.first == first; }),
              1);
}

TEST_F(LazyShowTest, ASlideWhoseRecordCantBeReadIsPassedOver) {
    std::vector<std::uint8_t> bytes = writePackage(contentsOf(3)).bytes;
    // Slide 1's record points past the end.
    writeLe32(std::span<std::uint8_t>(bytes).subspan(108 + 16 + 8).first<4>(),
              static_cast<std::uint32_t>(bytes.size() + 10));
    ASSERT_TRUE(startFrom(bytes));
    platform.click(playStopButtonId);
    platform.click(nextButtonId);
    EXPECT_EQ(show().currentIndex(), 2);
    platform.click(previousButtonId);
    EXPECT_EQ(show().currentIndex(), 0);
}

TEST_F(LazyShowTest, RefusedSourcesAreNamedInTheBrowsersWords) {
    std::vector<std::uint8_t> cut = writePackage(contentsOf(2)).bytes;
    const std::size_t whole = cut.size();
    cut.resize(whole - 1);
    const std::pair<std::vector<std::uint8_t>, std::string> cases[] = {
        {{}, "holiday.show is empty"},
        {bytesOf("<html>not a show</html>"), "holiday.show is not a show package"},
        {cut, "holiday.show is damaged: it holds " + std::to_string(whole - 1) +
                  " bytes where its header says " + std::to_string(whole) + " (cut short)"},
    };
    for (const auto& [bytes, message] : cases) {
        platform.failures.clear();
        EXPECT_FALSE(startFrom(bytes));
        ASSERT_EQ(platform.failures.size(), 1u);
        EXPECT_EQ(platform.failures[0].first, message);
    }
}

}  // namespace
}  // namespace slideshow::testing
