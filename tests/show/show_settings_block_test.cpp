// The settings block: what it stores, that a reader following only the package's rows never
// meets it, and that a damaged or unknown block is ignored.
#include <gtest/gtest.h>

#include <map>

#include "package_fixtures.h"
#include "show/lazy_settings_block.h"
#include "show/show_settings_block.h"
#include "support/memory_source.h"

namespace slideshow::testing {
namespace {

ShowSettings unusualSettings() {
    ShowSettings settings;
    settings.placement = SlidePlacement::centre;
    settings.background = {1, 2, 3};
    settings.transition = SlideTransition::crossFade;
    settings.fadeSteps = 125;
    settings.playWithoutFocus = false;
    settings.slideTimes = {0, 25};
    return settings;
}

std::vector<std::uint8_t> packageWith(const std::optional<ShowSettings>& settings) {
    PackageContents contents;
    contents.slides.push_back(slide("a.jpg", "first", "\xFF\xD8picture-a", "clip-a"));
    contents.slides.push_back(slide("b.jpg", std::nullopt, "\xFF\xD8picture-bb", ""));
    contents.settings = settings;
    PackageWriteResult written = writePackage(contents);
    EXPECT_EQ(written.error, "");
    return written.bytes;
}

// A reader that knows only the package layout: the acceptance rule, then each row's body
// offset and the four length words. It notes every byte it reads.
struct PlainReader {
    std::vector<bool> read;
    std::vector<std::string> pictures;

    bool play(const std::vector<std::uint8_t>& bytes) {
        read.assign(bytes.size(), false);
        auto word = [&](std::size_t at) {
            for (std::size_t i = at; i < at + 4; ++i) read[i] = true;
            return wordAt(bytes, at);
        };
        if (bytes.size() < 4 || word(0) != bytes.size()) return false;
        const std::uint32_t rows = word(4);
        for (std::uint32_t row = 0; row < rows; ++row) {
            std::size_t at = word(108 + 16 * row + 8);
            std::string picture;
            for (int field = 0; field < 4; ++field) {
                const std::uint32_t length = word(at);
                at += 4;
                for (std::size_t i = at; i < at + length; ++i) read[i] = true;
                if (field == 2) picture.assign(bytes.begin() + at, bytes.begin() + at + length);
                at += length;
            }
            pictures.push_back(picture);
        }
        return true;
    }
};

TEST(ShowSettingsBlock, APlainReaderPlaysEverySlideAndReadsNothingOfTheBlock) {
    const std::vector<std::uint8_t> bytes = packageWith(unusualSettings());
    PlainReader reader;
    ASSERT_TRUE(reader.play(bytes));
    EXPECT_EQ(reader.pictures,
              (std::vector<std::string>{"\xFF\xD8picture-a", "\xFF\xD8picture-bb"}));
    const auto package = ShowPackage::accept(bytes);
    ASSERT_TRUE(package);
    const SettingsBlockRead block = readSettingsBlock(*package);
    ASSERT_EQ(block.state, SettingsBlockRead::State::found);
    // The block is the package's tail, and not one of its bytes was read.
    EXPECT_EQ(block.blockStart, packageWith(std::nullopt).size());
    for (std::size_t i = block.blockStart; i < bytes.size(); ++i) {
        EXPECT_FALSE(reader.read[i]) << i;
    }
    // The rows keep their specified values.
    EXPECT_EQ(wordAt(bytes, rowOffset(1)), 1u);
    EXPECT_EQ(wordAt(bytes, rowOffset(1) + 12), 0u);
    EXPECT_EQ(wordAt(bytes, 20), 0x00FFFFFFu);
}

TEST(ShowSettingsBlock, StoresEveryField) {
    const std::vector<std::uint8_t> bytes = packageWith(unusualSettings());
    const auto package = ShowPackage::accept(bytes);
    ASSERT_TRUE(package);
    EXPECT_EQ(startingSettings(*package), unusualSettings());
    // Layout: 16 fixed bytes and one word per slide time, then the 20-byte trailer.
    ASSERT_EQ(bytes.size() - readSettingsBlock(*package).blockStart, 16u + 8u + 20u);
    const std::size_t trailer = bytes.size() - 20;
    EXPECT_EQ(std::string(bytes.begin() + trailer, bytes.begin() + trailer + 8), "SLDSHSET");
    EXPECT_EQ(wordAt(bytes, trailer + 8), 1u);
    EXPECT_EQ(wordAt(bytes, trailer + 12), 24u);
    const std::size_t start = trailer - 24;
    EXPECT_EQ(bytes[start], 2);  // centre
    EXPECT_EQ(bytes[start + 2], 0);  // pauses without the focus
    EXPECT_EQ(wordAt(bytes, start + 8), 125u);
    EXPECT_EQ(wordAt(bytes, start + 20), 25u);
}

// A package read in pieces finds the same block reading only its trailer and payload; one
// that a row's body reaches into, by its bodySize, is not taken.
TEST(ShowSettingsBlock, APackageReadInPiecesHasTheSameSettings) {
    std::vector<std::uint8_t> bytes = packageWith(unusualSettings());
    const std::size_t blockBytes = 16 + 8 + settingsTrailerSize;
    {
        test::MemorySource source(bytes);
        SourceRefusal refusal = SourceRefusal::none;
        std::uint32_t declared = 0;
        const auto lazy = LazyPackage::open(source, refusal, declared);
        ASSERT_TRUE(lazy);
        const std::size_t before = source.bytesRead;
        EXPECT_EQ(startingSettings(*lazy), unusualSettings());
        EXPECT_EQ(source.bytesRead - before, blockBytes);
    }
    // Row 1's bodySize now reaches over the block.
    const std::size_t sizeAt = 108 + 16 + 4;
    setWord(bytes, sizeAt, wordAt(bytes, sizeAt) + 30);
    test::MemorySource source(bytes);
    SourceRefusal refusal = SourceRefusal::none;
    std::uint32_t declared = 0;
    const auto lazy = LazyPackage::open(source, refusal, declared);
    ASSERT_TRUE(lazy);
    EXPECT_EQ(startingSettings(*lazy), settingsWithoutBlock());
    for (const std::size_t row : {0u, 1u}) EXPECT_TRUE(lazy->load(row)) << row;
}

TEST(ShowSettingsBlock, APackageWithoutABlockHasTheClassicSettings) {
    const std::vector<std::uint8_t> bytes = packageWith(std::nullopt);
    const auto package = ShowPackage::accept(bytes);
    ASSERT_TRUE(package);
    EXPECT_EQ(readSettingsBlock(*package).state, SettingsBlockRead::State::absent);
    const ShowSettings settings = startingSettings(*package);
    EXPECT_EQ(settings.placement, SlidePlacement::stretch);
    EXPECT_EQ(settings.background, (SettingsColor{255, 255, 255}));
    EXPECT_EQ(settings.transition, SlideTransition::none);
    EXPECT_FALSE(settings.playWithoutFocus);
}

TEST(ShowSettingsBlock, DamagedAndUnknownBlocksAreIgnoredAndThePackageStillPlays) {
    const std::vector<std::uint8_t> good = packageWith(unusualSettings());
    const std::size_t trailer = good.size() - settingsTrailerSize;
    const std::size_t start = trailer - 24;
    using State = SettingsBlockRead::State;
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
        bool fixChecksum;
        State state;
    };
    const Case cases[] = {
        {"a payload byte", start + 8, 0x7F, false, State::damaged},
        {"the checksum", trailer + 16, 0x00, false, State::damaged},
        {"the version", trailer + 8, 2, false, State::unknownVersion},
        {"the length beyond the slides", trailer + 15, 0x7F, false, State::damaged},
        {"an unknown placement", start, 9, true, State::damaged},
        {"an unknown flag", start + 2, 0x81, true, State::damaged},
        {"a fade over 10 s", start + 9, 0x30, true, State::damaged},
        {"more times than slides", start + 12, 3, true, State::damaged},
        {"the magic", trailer, 'X', false, State::absent},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        bytes[c.offset] = c.value;
        if (c.fixChecksum) {
            setWord(bytes, trailer + 16,
                    crc32Of(std::span<const std::uint8_t>(bytes).subspan(start, 24)));
        }
        const auto package = ShowPackage::accept(bytes);
        ASSERT_TRUE(package) << c.what;
        EXPECT_EQ(package->slides().size(), 2u) << c.what;
        const SettingsBlockRead read = readSettingsBlock(*package);
        EXPECT_EQ(read.state, c.state) << c.what;
        EXPECT_EQ(startingSettings(*package), settingsWithoutBlock()) << c.what;
        if (c.state != State::absent) {
            EXPECT_NE(read.problem, "") << c.what;
        }
    }
}

TEST(ShowSettingsBlock, SlideDataThatEndsLikeABlockIsNotOne) {
    // The last clip ends with a whole valid block: it is the clip's, not the package's.
    const std::vector<std::uint8_t> block = encodeSettingsBlock(unusualSettings());
    PackageContents contents;
    contents.slides.push_back(slide("a.jpg", std::nullopt, "\xFF\xD8pic", ""));
    contents.slides[0].sound = block;
    const std::vector<std::uint8_t> bytes = writePackage(contents).bytes;
    const auto package = ShowPackage::accept(bytes);
    ASSERT_TRUE(package);
    EXPECT_EQ(readSettingsBlock(*package).state, SettingsBlockRead::State::absent);
    EXPECT_EQ(readSettingsBlock(*package).blockStart, bytes.size());
}

TEST(ShowSettingsBlock, ABlockIsReplacedNotStackedAndCanBeRemoved) {
    const std::vector<std::uint8_t> plain = packageWith(std::nullopt);
    const auto package = ShowPackage::accept(plain);
    ASSERT_TRUE(package);
    const PackageWriteResult first = withSettingsBlock(*package, unusualSettings());
    ASSERT_EQ(first.error, "");
    ShowSettings other = unusualSettings();
    other.placement = SlidePlacement::fit;
    other.slideTimes.clear();
    const auto withFirst = ShowPackage::accept(first.bytes);
    ASSERT_TRUE(withFirst);
    const PackageWriteResult second = withSettingsBlock(*withFirst, other);
    ASSERT_EQ(second.error, "");
    const auto withSecond = ShowPackage::accept(second.bytes);
    ASSERT_TRUE(withSecond);
    EXPECT_EQ(startingSettings(*withSecond), other);
    EXPECT_EQ(second.bytes.size(), plain.size() + 16 + 20);
    EXPECT_EQ(withoutSettingsBlock(*withSecond), plain);
    // Settings that can't be stored are refused, the package untouched.
    other.slideTimes = {1, 2, 3};
    EXPECT_NE(withSettingsBlock(*withSecond, other).error, "");
}

}  // namespace
}  // namespace slideshow::testing
