// A show made of a folder's files in memory, as the web page's "Save show" makes it.

#include <gtest/gtest.h>

#include <map>

#include "authoring/folder_package.h"
#include "pack_tool_fixture.h"
#include "picture/jpeg_decoder.h"
#include "show/show_package.h"
#include "show/show_settings_block.h"

namespace slideshow {
namespace {

using testing::contains;
using testing::greyJpeg;

// Keeps a folder as a map from file name to bytes and passes it to buildFolderPackage through
// callbacks, so no disk is touched. listing() gives the entries, and build() supplies the read
// that looks a name up in the map and the step that records progress as text. The tests then open
// the finished bytes with ShowPackage::accept, or check that bad inputs leave no bytes but an
// error and messages. The entries are passed separately from the map, so a test can list something
// that has no bytes.
struct Folder {
    std::map<std::string, std::vector<std::uint8_t>> files;

    FolderListing listing() const {
        FolderListing entries;
        // The map sorts by byte value, which puts IMG_10.jpg before img_2.JPG; the slide order
        // expected below must therefore come from the builder.
        for (const auto& [name, bytes] : files) entries.push_back({name, false});
        return entries;
    }
    FolderPackage build(FolderListing entries, std::vector<std::string>* progress = nullptr) {
        auto read = [this](std::string_view name, std::vector<std::uint8_t>& bytes) {
            const auto found = files.find(std::string(name));
            // A listed name without bytes behind it is a failed read.
            if (found == files.end()) return false;
            bytes = found->second;
            return true;
        };
        // Written as "done/total name", for example "0/2 img_2.JPG"; without a vector nothing is
        // recorded.
        auto step = [progress](std::size_t done, std::size_t total, std::string_view name) {
            if (progress) {
                progress->push_back(std::to_string(done) + "/" + std::to_string(total) + " " +
                                    std::string(name));
            }
        };
        return buildFolderPackage(entries, "SlideShow", PictureSettings{}, read, step);
    }
};

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(FolderPackage, CreatesOrderCompanionsFittingAndSettings) {
    Folder folder;
    folder.files["IMG_10.jpg"] = greyJpeg(1600, 1200, 90);  // larger than the slide area
    folder.files["img_2.JPG"] = greyJpeg(64, 48, 200);
    folder.files["img_2.txt"] = bytesOf("Two\r\n");
    folder.files[".hidden.jpg"] = greyJpeg(8, 8, 10);
    FolderListing entries = folder.listing();
    // Only the listing knows this sub-folder; the map holds no entry for it.
    entries.push_back({"holiday", true});
    std::vector<std::string> progress;
    const FolderPackage made = folder.build(entries, &progress);
    ASSERT_EQ(made.error, "");
    // Step is called before each picture with the number already done, then once more with an
    // empty name at the end. The total counts pictures only, not the caption or the hidden file.
    EXPECT_EQ(progress, (std::vector<std::string>{"0/2 img_2.JPG", "1/2 IMG_10.jpg", "2/2 "}));
    ASSERT_EQ(made.messages.size(), 2u);
    EXPECT_EQ(made.messages[0], "note: left out 1 hidden entry (.hidden.jpg)");
    EXPECT_EQ(made.messages[1], "note: left out 1 sub-folder (holiday)");

    const auto package = ShowPackage::accept(made.bytes);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->header().title(), "SlideShow");
    const std::vector<SlideRecord> slides = package->slides();
    ASSERT_EQ(slides.size(), 2u);
    EXPECT_EQ(slides[0].name, "img_2.JPG");
    EXPECT_EQ(slides[0].caption, "Two");
    const std::vector<std::uint8_t>& small = folder.files["img_2.JPG"];
    EXPECT_TRUE(std::equal(slides[0].picture.begin(), slides[0].picture.end(), small.begin(),
                           small.end()));  // it fits: stored as it is
    // 1600 x 1200 is halved to 800 x 600, keeping its shape. The header alone gives the size, so
    // no pixels are decoded.
    const std::span<const std::uint8_t> big = slides[1].picture;
    const JpegDecodeResult fitted = decodeJpeg(big.data(), static_cast<std::int32_t>(big.size()),
                                               {.headerOnly = true});
    EXPECT_EQ(fitted.width, 800);
    EXPECT_EQ(fitted.height, 600);
    const SettingsBlockRead block = readSettingsBlock(*package);
    EXPECT_EQ(block.state, SettingsBlockRead::State::found);
    EXPECT_EQ(block.settings, ShowSettings{});
}

TEST(FolderPackage, BadInputsLeaveNoPackageAndSayWhy) {
    Folder folder;
    folder.files["a.jpg"] = greyJpeg(32, 32, 100);
    folder.files["a.txt"] = bytesOf("one");
    // The map tells a.txt from a.TXT, but both count as captions of a.jpg, and neither is
    // preferred.
    folder.files["a.TXT"] = bytesOf("two");
    folder.files["b.jpg"] = bytesOf("not a picture");
    folder.files["c.jpg"] = greyJpeg(32, 32, 100);
    folder.files["c.mp3"] = bytesOf("no audio here");
    const FolderPackage made = folder.build(folder.listing());
    EXPECT_TRUE(made.bytes.empty());
    // The three are a.jpg's double caption, b.jpg and c.mp3; c.jpg itself is good, yet a single
    // bad input is enough to stop the show.
    EXPECT_EQ(made.error, "3 bad inputs; no show was made");
    // Joined into one text so that the checks don't depend on the order of the messages.
    const std::string all = [&] {
        std::string text;
        for (const std::string& message : made.messages) text += message + "\n";
        return text;
    }();
    EXPECT_TRUE(contains(all, "a.jpg: more than one caption beside it (")) << all;
    EXPECT_TRUE(contains(all, "b.jpg: not a JPEG picture")) << all;
    EXPECT_TRUE(contains(all, "c.mp3: MPEG audio clip does not decode")) << all;

    EXPECT_EQ(folder.build({{"notes.txt", false}}).error,
              "no .jpg or .jpeg pictures to make a show of");
}

}  // namespace
}  // namespace slideshow
