// Playing a folder named on the command line: create's order, companions and defaults, with
// each picture read only when its slide needs it.

#include "app_test_support.h"

#include "show/folder_show.h"

namespace slideshow::testing {
namespace {

class FolderPlayTest : public AppTest {
protected:
    void addFile(const std::string& name, std::vector<std::uint8_t> bytes) {
        platform.files["/photos/Trip 2026/" + name] = std::move(bytes);
        platform.folders["/photos/Trip 2026"].push_back({name, false});
    }
    void addText(const std::string& name, const std::string& text) {
        addFile(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    int startFolder() { return startWithBytes({}, "/photos/Trip 2026"); }
};

TEST_F(FolderPlayTest, PlaysPicturesInNaturalOrderWithTheirCompanions) {
    platform.folders["/photos/Trip 2026"] = {{"sub", true}};
    addFile("img_10.jpg", makeJpeg(64, 48, 10));
    addFile("IMG_2.JPG", makeJpeg(64, 48, 2));
    addFile("bad.jpeg", {'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'});
    addFile(".hidden.jpg", makeJpeg(64, 48));
    addText("IMG_2.txt", "\xEF\xBB\xBFSecond\r\n");
    addFile("img_10.MP3", describedClip(7, 4000));
    addFile("img_10.txt", {0xFF, 0xFE, 'T', 0, 'e', 0, 'n', 0});  // Notepad's "Unicode"
    addText("notes.txt", "not a caption");

    ASSERT_EQ(startFolder(), 1);
    EXPECT_EQ(platform.title, "Trip 2026");
    // create's defaults: an 800 x 600 slide area, one second a slide, synchronised.
    EXPECT_EQ(show().defaultSize().width, 800);
    EXPECT_EQ(show().defaultSize().height, 600);
    EXPECT_EQ(show().delayTicks(), 10);
    EXPECT_TRUE(show().synchronize());
    // and create's show settings: proportions kept.
    EXPECT_TRUE(show().stretchToWindow());
    EXPECT_TRUE(show().keepProportions());
    ASSERT_EQ(show().slideCount(), 3);  // bad.jpeg, IMG_2.JPG, img_10.jpg

    // bad.jpeg does not decode and is passed over; IMG_2 comes before img_10.
    EXPECT_EQ(show().currentIndex(), 1);
    EXPECT_EQ(caption(), "Second");
    EXPECT_TRUE(openedClips.empty());
    show().nextSlide(false);
    EXPECT_EQ(show().currentIndex(), 2);
    EXPECT_EQ(caption(), "Ten");
    EXPECT_EQ(openedClips, (std::vector<int>{7}));
    show().nextSlide(false);
    EXPECT_EQ(show().currentIndex(), 1);
}

TEST_F(FolderPlayTest, PicturesAreReadWhenTheirSlideComes) {
    for (int i = 1; i <= 20; ++i) addFile("p" + std::to_string(i) + ".jpg", makeJpeg(64, 48));
    ASSERT_EQ(startFolder(), 1);
    ASSERT_EQ(show().slideCount(), 20);
    // A picture that goes away after the start is passed over like one that does not decode.
    platform.files.erase("/photos/Trip 2026/p2.jpg");
    show().nextSlide(false);
    EXPECT_EQ(show().currentIndex(), 2);
}

TEST_F(FolderPlayTest, AFolderWithoutPicturesIsRefusedWithCreatesReason) {
    addText("readme.txt", "nothing here");
    EXPECT_EQ(startFolder(), 0);
    EXPECT_FALSE(platform.windowVisible);
    ASSERT_EQ(platform.failures.size(), 1u);
    EXPECT_EQ(platform.failures[0].first,
              "/photos/Trip 2026: the folder holds no .jpg or .jpeg pictures");
}

TEST(FolderTitle, IsTheFolderNameCutToATitlesBytes) {
    EXPECT_EQ(folderTitle("/photos/Trip/"), "Trip");
    EXPECT_EQ(folderTitle("C:\\Users\\Ana\\Fotos"), "Fotos");
    EXPECT_EQ(folderTitle("/"), "/");
    // 40 two-byte characters: the 79-byte cut falls inside the 40th and drops it whole.
    std::string accented;
    for (int i = 0; i < 40; ++i) accented += "\xC3\xA9";
    EXPECT_EQ(folderTitle("/x/" + accented), accented.substr(0, 78));
}

}  // namespace
}  // namespace slideshow::testing
