// slideshow-pack create with photos as cameras make them: turned by an EXIF tag, in CMYK,
// larger than any screen, cut short or damaged.

#include <chrono>

#include "pack_tool_fixture.h"
#include "picture/exif_orientation.h"
#include "picture/jpeg_decoder.h"
#include "support/jpeg_segments.h"

namespace slideshow {
namespace {

namespace fs = std::filesystem;
using namespace testing;
using test::withFrame;

// A colour picture, red in its top-left quarter as stored and grey elsewhere.
std::vector<std::uint8_t> markedPicture(int width, int height) {
    return encodeJpeg({.width = width, .height = height, .kind = JpegKind::Colour, .quality = 95},
                      [=](int x, int y, std::uint8_t* s) {
                          // For 80 by 40 the mark covers x 0 to 39 and y 0 to 19. The test of
                          // orientations looks for this one quarter to see how the picture was
                          // turned.
                          const bool marked = x < width / 2 && y < height / 2;
                          s[0] = marked ? 230 : 120;
                          s[1] = marked ? 20 : 120;
                          s[2] = marked ? 20 : 120;
                      });
}

// Finds the first byte of compressed data: it looks for the start-of-scan marker FF DA after the
// two-byte start of image, then steps over the scan header. The header's big-endian length counts
// its own two bytes but not the marker, so a marker at 100 with length 12 gives 100 + 2 + 12 =
// 114. Without a marker the result is the size of the data.
std::size_t scanDataStart(const std::vector<std::uint8_t>& jpeg) {
    for (std::size_t i = 2; i + 3 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) return i + 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]);
    }
    return jpeg.size();
}

// Adds a round trip to the fixture: pictures go through create into a package, and come back as
// the bytes the package stores for them.
class PackPicture : public PackTool {
protected:
    // Creates a show from the pictures with the options and returns its slides' pictures.
    std::vector<std::vector<std::uint8_t>> pictures(const std::vector<std::string>& options,
                                                    const std::vector<fs::path>& inputs,
                                                    RunResult* result = nullptr) {
        // The package is the same root_/show.pkg on each call, so a later call replaces it, and a
        // test may open it after the call to run other commands on it.
        std::vector<std::string> arguments = {"create", "-o", (root_ / "show.pkg").string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        for (const fs::path& input : inputs) arguments.push_back(input.string());
        const RunResult created = run(arguments);
        // Handed over before the status is checked, so the caller can look at standard error in
        // either case.
        if (result) *result = created;
        EXPECT_EQ(created.status, 0) << created.err;
        const auto bytes = readFile(root_ / "show.pkg");
        std::vector<std::vector<std::uint8_t>> found;
        // A package that isn't accepted leaves the list empty, which the callers' size checks
        // report.
        if (const auto package = ShowPackage::accept(bytes)) {
            for (const SlideRecord& slide : package->slides()) {
                // Copied into vectors of their own, because the file's bytes and the package end
                // with this call.
                found.emplace_back(slide.picture.begin(), slide.picture.end());
            }
        }
        return found;
    }
};

TEST_F(PackPicture, EveryOrientationIsTurnedUprightAndTheTagDropped) {
    // Where the stored top-left quarter is seen, for orientations 1 to 8.
    const char* corners[] = {"top-left", "top-right", "bottom-right", "bottom-left",
                             "top-left", "top-right", "bottom-right", "bottom-left"};
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const fs::path input = root_ / ("o" + std::to_string(orientation) + ".jpg");
        // The picture is 80x40 as stored. Fitted into 60x60 it becomes 60x30 when upright, and
        // 30x60 when the orientation swaps the sides.
        writeFile(input, withExifSegment(markedPicture(80, 40), orientation));
        const auto stored = pictures({"--size", "60x60"}, {input});
        ASSERT_EQ(stored.size(), 1u);
        const auto& picture = stored[0];
        // 1 is the EXIF value for upright. If the old value stayed after the pixels were turned, a
        // viewer would turn them a second time.
        EXPECT_EQ(readExifOrientation(picture), 1);
        const JpegDecodeResult shown = decodeJpeg(picture.data(), std::int32_t(picture.size()));
        ASSERT_EQ(shown.failure, JpegFailure::none);
        // Orientations 5 to 8 exchange width and height. The corner alone can't tell 1 from 5 or 2
        // from 6, since the mark ends in the same place; the size does.
        const bool swapped = orientation >= 5;
        EXPECT_EQ(shown.width, swapped ? 30 : 60) << orientation;
        EXPECT_EQ(shown.height, swapped ? 60 : 30) << orientation;
        const int w = shown.width, h = shown.height;
        // Pixels are four bytes with blue first, so p[2] is red and p[1] green. The mark was drawn
        // with 230 and 20 and the rest with 120, so grey fails both limits even after JPEG has
        // shifted the values a little.
        auto red = [&](int x, int y) {
            const std::uint8_t* p = shown.pixels.get() + (std::size_t(y) * w + x) * 4;
            return p[2] > 180 && p[1] < 80;
        };
        // Looks at the middle of the quarters, away from the blurred edges of the mark. For 60x30
        // the points are (15, 7), (45, 7), (45, 22) and (15, 22).
        const std::string corner = red(w / 4, h / 4)               ? "top-left"
                                   : red(3 * w / 4, h / 4)         ? "top-right"
                                   : red(3 * w / 4, 3 * h / 4)     ? "bottom-right"
                                   : red(w / 4, 3 * h / 4)         ? "bottom-left"
                                                                   : "nowhere";
        EXPECT_EQ(corner, corners[orientation - 1]) << "orientation " << orientation;
    }
}

TEST_F(PackPicture, PicturesThatFitAreStoredAsTheyAreAndOthersFitted) {
    const fs::path small = root_ / "small.jpg", large = root_ / "large.jpg",
                   grey = root_ / "grey.jpg", turned = root_ / "turned.jpg",
                   cmyk = root_ / "cmyk.jpg";
    writeFile(small, markedPicture(300, 200));
    writeFile(large, markedPicture(1200, 600));
    writeFile(grey, greyJpeg(900, 300, 0));
    writeFile(turned, withExifSegment(markedPicture(200, 100), 8));
    // Pure cyan ink as Adobe stores it, inverted: 255 is no ink.
    writeFile(cmyk, encodeJpeg({.width = 64, .height = 48, .kind = JpegKind::Cmyk},
                                [](int, int, std::uint8_t* s) {
                                    // No value for cyan means full ink, and 255 for the other
                                    // three means none.
                                    s[0] = 0, s[1] = s[2] = s[3] = 255;
                                }));
    const std::vector<fs::path> inputs = {small, large, grey, turned, cmyk};

    const auto stored = pictures({"--size", "400x300"}, inputs);
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(stored[0], readFile(small));  // fits, upright, YCbCr: byte for byte
    struct Expected {
        int width, height, components;
    };
    // Limits of 400x300 leave 300x200 alone, take 1200x600 to 400x200 and 900x300 to 400x133. The
    // 200x100 picture with orientation 8 becomes 100x200 although it already fits, and the CMYK
    // one keeps its size but goes from four components to three.
    const Expected expected[] = {{300, 200, 3}, {400, 200, 3}, {400, 133, 1}, {100, 200, 3},
                                 {64, 48, 3}};
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const JpegDecodeResult shown = decodeJpeg(stored[i].data(), std::int32_t(stored[i].size()));
        ASSERT_EQ(shown.failure, JpegFailure::none) << i;
        EXPECT_EQ(shown.width, expected[i].width) << inputs[i];
        EXPECT_EQ(shown.height, expected[i].height) << inputs[i];
        EXPECT_EQ(shown.components, expected[i].components) << inputs[i];
        // A grey picture must stay grey with one component; the others are expected as YCbCr,
        // including the one that came in as CMYK.
        EXPECT_EQ(shown.colourSpace, expected[i].components == 1 ? JpegColourSpace::grey
                                                                 : JpegColourSpace::ycbcr)
            << inputs[i];
    }
    // Cyan ink absorbs red and leaves green and blue. The picture is a single colour, so its first
    // pixel speaks for the rest.
    const JpegDecodeResult cyan = decodeJpeg(stored[4].data(), std::int32_t(stored[4].size()));
    EXPECT_LT(cyan.pixels[2], 20);   // red
    EXPECT_GT(cyan.pixels[1], 235);  // green
    EXPECT_GT(cyan.pixels[0], 235);  // blue

    // --picture-size wins over the slide area; --keep-pictures stores every file as it is.
    const auto fitted = pictures({"--size", "400x300", "--picture-size", "100x100"}, {large});
    // 1200x600 fitted into 100x100 is 100x50; with the slide area it would have been 400x200.
    const JpegDecodeResult hundred = decodeJpeg(fitted[0].data(), std::int32_t(fitted[0].size()));
    EXPECT_EQ(hundred.width, 100);
    EXPECT_EQ(hundred.height, 50);
    const auto kept = pictures({"--size", "400x300", "--keep-pictures"}, inputs);
    ASSERT_EQ(kept.size(), inputs.size());
    // This includes the turned and the CMYK picture, which the fitted run had to encode again.
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], readFile(inputs[i])) << i;

    // --quality: a lower quality makes a smaller picture.
    const auto rough = pictures({"--size", "400x300", "--quality", "40"}, {large});
    // stored[1] is the same photo fitted to the same size without --quality, so only the quality
    // differs.
    EXPECT_LT(rough[0].size(), stored[1].size());
    const RunResult badQuality =
        run({"create", "-o", (root_ / "x").string(), "--quality", "0", large.string()});
    EXPECT_EQ(badQuality.status, 1);
}

TEST_F(PackPicture, DamagedPicturesAreWarningsAndStrictMakesThemErrors) {
    auto photo = encodeJpeg({.width = 320, .height = 240, .kind = JpegKind::Colour},
                            [](int x, int y, std::uint8_t* s) {
                                photoLikeSamples(JpegKind::Colour, x, y, s);
                            });
    const std::size_t scan = scanDataStart(photo);
    auto cut = photo;
    // Keeps all the headers and half of the compressed data, so the picture's size can still be
    // read and decoding runs out partway.
    cut.resize(scan + (photo.size() - scan) / 2);
    auto spoilt = photo;
    // Leaves the headers, the first 100 bytes of the scan and the last 40 bytes as they were. 0x5A
    // is never a marker's 0xFF lead byte, so the damage is in the coded data and the file still
    // has its proper end.
    for (std::size_t i = scan + 100; i < spoilt.size() - 40; ++i) spoilt[i] = 0x5A;
    const fs::path truncated = root_ / "truncated.jpg", corrupt = root_ / "corrupt.jpg";
    writeFile(truncated, cut);
    writeFile(corrupt, spoilt);

    RunResult created;
    // pictures also expects status 0: by default damage is reported as a warning and the picture
    // is stored.
    const auto stored = pictures({"--keep-pictures"}, {truncated, corrupt}, &created);
    EXPECT_EQ(stored.size(), 2u);
    EXPECT_TRUE(contains(created.err, "warning: " + truncated.string() +
                                          ": truncated: the picture's data ends early"))
        << created.err;
    EXPECT_TRUE(contains(created.err, "warning: " + corrupt.string() + ": corrupt data: "))
        << created.err;

    // The package that the call to pictures above has just written.
    const fs::path package = root_ / "show.pkg";
    const RunResult checked = run({"check", package.string()});
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_TRUE(contains(checked.err, "warning: slide 0 (truncated.jpg): picture: truncated"))
        << checked.err;
    // The package is the same one that passed with warnings; only --strict turns them into a
    // failure.
    EXPECT_EQ(run({"check", "--strict", package.string()}).status, 1);

    const RunResult strict = run({"create", "-o", (root_ / "strict.pkg").string(), "--strict",
                                  truncated.string(), corrupt.string()});
    // Both pictures are counted before the run gives up, and no package is written.
    EXPECT_EQ(strict.status, 1);
    EXPECT_TRUE(contains(strict.err, "2 bad inputs")) << strict.err;
    EXPECT_FALSE(fs::exists(root_ / "strict.pkg"));
}

TEST_F(PackPicture, UnusablePicturesSayWhy) {
    const auto small = greyJpeg(16, 16, 0);
    const fs::path twelve = root_ / "twelve.jpg", huge = root_ / "huge.jpg";
    // i is where the frame header's marker starts: i + 1 is the marker code and i + 4 the bits per
    // sample. Only the header is changed, so the refusal must come from what it declares.
    writeFile(twelve, withFrame(small, [](auto& j, std::size_t i) {
                   j[i + 1] = 0xC1, j[i + 4] = 12;  // extended sequential, 12-bit samples
               }));
    // The header stores the height first, then the width, both big-endian: 0x2001 is 8193 and
    // 0x2000 is 8192. That makes 67,117,056 pixels, one row more than 8192 squared, and the
    // message names the width first.
    writeFile(huge, withFrame(small, [](auto& j, std::size_t i) {
                   j[i + 5] = 0x20, j[i + 6] = 0x01;  // 8193 x 8192
                   j[i + 7] = 0x20, j[i + 8] = 0x00;
               }));
    // Kept as it is, a picture over the players' pixel count can't be shown.
    const RunResult refused = run({"create", "-o", (root_ / "s.pkg").string(), "--keep-pictures",
                                   twelve.string(), huge.string()});
    // Both files are named in a single run, so create goes on to the next input after a bad one.
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(contains(refused.err, twelve.string() + ": 12-bit JPEG samples are not supported"))
        << refused.err;
    EXPECT_TRUE(contains(refused.err, huge.string() + ": the picture is 8192x8193, 67.1 "
                                                       "megapixels; the players show at most"))
        << refused.err;
}

TEST_F(PackPicture, SortByTimeReadsWhenThePictureWasTaken) {
    const fs::path photos = root_ / "photos";
    fs::create_directory(photos);
    // The file times say a, b, c; the cameras say c, a, then b, which has no date and goes by
    // its file time.
    const auto now = fs::file_time_type::clock::now();
    const std::pair<const char*, const char*> taken[] = {
        {"a.jpg", "2024:06:01 10:00:00"}, {"b.jpg", ""}, {"c.jpg", "2024:05:31 09:00:00"}};
    int hoursAgo = 3;
    for (const auto& [name, date] : taken) {
        // Orientation 1 leaves the pictures upright; for b.jpg the EXIF data is there but its date
        // is empty.
        writeFile(photos / name, withExifSegment(greyJpeg(8, 8, 0), 1, true, date));
        // a.jpg gets three hours ago, b.jpg two and c.jpg one. b.jpg therefore sorts last, as its
        // file time is later than both camera dates.
        fs::last_write_time(photos / name, now - std::chrono::hours(hoursAgo--));
    }
    const fs::path out = root_ / "show.pkg";
    ASSERT_EQ(run({"create", "-o", out.string(), "--sort", "time", photos.string()}).status, 0);
    EXPECT_EQ(slideNames(out), (std::vector<std::string>{"c.jpg", "a.jpg", "b.jpg"}));
}

TEST_F(PackPicture, FittedPicturesAreWithinADecibelOfImageMagicksResize) {
    if (std::string(IMAGEMAGICK_CONVERT).empty()) GTEST_SKIP() << "ImageMagick is not installed";
    const fs::path photo = root_ / "photo.jpg";
    // Orientation 6 makes the 1600x1200 photo 1200x1600 when upright, so both programs have to
    // turn it and then fit it to 225x300.
    writeFile(photo, withExifSegment(encodeJpeg({.width = 1600, .height = 1200, .quality = 92},
                                                 [](int x, int y, std::uint8_t* s) {
                                                     photoLikeSamples(JpegKind::Colour, x, y, s);
                                                 }),
                                      6));
    const auto stored = pictures({"--size", "300x300"}, {photo});
    ASSERT_EQ(stored.size(), 1u);
    writeFile(root_ / "ours.jpg", stored[0]);
    const std::string convert = shellQuoted(IMAGEMAGICK_CONVERT);
    const std::string reference = shellQuoted((root_ / "reference.png").string());
    // The reference is a PNG, which is lossless, so the comparisons below measure against the
    // resized pixels themselves.
    ASSERT_EQ(runShell(convert + " " + shellQuoted(photo.string()) +
                       " -auto-orient -resize 300x300 " + reference)
                  .status,
              0);
    // ImageMagick's own resize stored as the tool stores pictures: what JPEG alone costs.
    ASSERT_EQ(runShell(convert + " " + reference + " -quality 90 -sampling-factor 2x2 " +
                       shellQuoted((root_ / "floor.jpg").string()))
                  .status,
              0);
    // compare prints the metric on standard error, and "null:" discards the difference image. Its
    // exit status is not looked at, because it also reports that two pictures differ. atof gives 0
    // when the output is not a number.
    auto psnr = [&](const fs::path& picture) {
        const RunResult compared = runShell(shellQuoted(IMAGEMAGICK_COMPARE) + " -metric PSNR " +
                                            shellQuoted(picture.string()) + " " + reference +
                                            " null:");
        return std::atof(compared.err.c_str());
    };
    const double ours = psnr(root_ / "ours.jpg"), floor = psnr(root_ / "floor.jpg");
    // Catches a comparison that failed and read as 0, which would make the next check far too easy
    // to pass.
    EXPECT_GT(floor, 20.0);
    // Both pictures lose something to JPEG, so ours is held to the floor less one decibel: with a
    // floor of 35 dB it must be above 34.
    EXPECT_GT(ours, floor - 1.0) << "ours " << ours << " dB, ImageMagick's " << floor << " dB";
}

}  // namespace
}  // namespace slideshow
