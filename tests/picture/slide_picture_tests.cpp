/*
 * Follows a picture from its JPEG bytes through decoding and scaling to the bitmap that
 * buildBitmap asks a maker for. A fake maker keeps the header and pixels it was handed, so the
 * tests can compare sizes and bytes without a real graphics system. Whether the slide reused its
 * pixels is judged by the buffer's address: an unchanged pointer means no new buffer was put in
 * place. The later tests change the state between two builds, by marking for rebuild, replacing
 * the bytes or releasing the pixels, and check what the second build does.
 */
#include "picture/slide_picture.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "picture/jpeg_decoder.h"
#include "picture/jpeg_encoder.h"

namespace slideshow {
namespace {

class FakeImage : public Image {
public:
    FakeImage(int w, int h) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }

private:
    int w_, h_;
};

// Records what each bitmap was made from.
class FakeBitmapMaker : public BitmapMaker {
public:
    // A negative biHeight means rows stored from the top down, so it is negated to get the row
    // count. The pixels are copied, which keeps them comparable after the slide has replaced or
    // released its own buffer.
    ImagePtr makeBitmap(const BitmapHeader& header, const std::uint8_t* pixels) override {
        ++calls;
        lastHeader = header;
        lastPixels.assign(pixels, pixels + std::size_t(header.biWidth) * -header.biHeight * 4);
        return std::make_unique<FakeImage>(header.biWidth, -header.biHeight);
    }
    int calls = 0;
    BitmapHeader lastHeader;
    std::vector<std::uint8_t> lastPixels;
};

std::vector<std::uint8_t> picture(int width, int height) {
    return encodeJpeg({.width = width, .height = height, .kind = JpegKind::Grey},
                               [](int x, int y, std::uint8_t* s) { photoLikeSamples(JpegKind::Grey, x, y, s); });
}

struct Size {
    int width, height;
    bool operator==(const Size&) const = default;
};

// A missing bitmap counts as 0 x 0, so a failed build shows up as a wrong size instead of a null
// access.
Size sizeOf(const ImagePtr& image) { return image ? Size{image->width(), image->height()} : Size{0, 0}; }

TEST(SlidePicture, StartsEmptyWithTheBitmapHeaderPreset) {
    const SlidePicture slide;
    EXPECT_EQ(slide.bitmapHeader().biSize, 40u);
    EXPECT_EQ(slide.bitmapHeader().biPlanes, 1);
    // The bit count stays 0 until there are pixels; a built bitmap has 32.
    EXPECT_EQ(slide.bitmapHeader().biBitCount, 0);
    EXPECT_EQ(slide.bitmapHeader().biWidth, 0);
    EXPECT_FALSE(slide.needsRebuild());
    EXPECT_FALSE(slide.pixels());
}

TEST(SlidePicture, BitmapSizeFollowsPlacement) {
    const auto jpeg474 = picture(474, 400);
    const auto jpeg800 = picture(800, 600);
    const auto wide = picture(1000, 1);  // fits as 800 x 0.8: a row is kept
    struct Case {
        const std::vector<std::uint8_t>* jpeg;
        bool stretch, keep;
        Size expected;
    };
    // With stretch and keep, the smaller ratio decides: 474 x 400 in 800 x 600 allows 1.68 across
    // and 1.5 down, so it becomes 711 x 600. Without stretch, keep has no effect.
    const Case cases[] = {
        {&jpeg474, false, false, {474, 400}}, {&jpeg474, false, true, {474, 400}},
        {&jpeg474, true, false, {800, 600}},  {&jpeg474, true, true, {711, 600}},
        {&jpeg800, true, true, {800, 600}},   {&wide, true, true, {800, 1}},
    };
    for (const Case& c : cases) {
        SlidePicture slide(c.jpeg->data(), std::int32_t(c.jpeg->size()));
        FakeBitmapMaker maker;
        const ImagePtr bitmap = slide.buildBitmap(maker, 800, 600, c.stretch, c.keep);
        const char* what = c.jpeg == &jpeg474 ? "474x400" : c.jpeg == &jpeg800 ? "800x600" : "1000x1";
        EXPECT_EQ(sizeOf(bitmap), c.expected) << what << " stretch " << c.stretch << " keep " << c.keep;
        EXPECT_EQ(slide.pixelWidth(), c.expected.width) << what;
        EXPECT_EQ(slide.pixelHeight(), c.expected.height) << what;
        EXPECT_EQ(maker.lastHeader.biWidth, c.expected.width) << what;
        EXPECT_EQ(maker.lastHeader.biHeight, -c.expected.height) << what;
        EXPECT_EQ(maker.lastHeader.biBitCount, 32) << what;
        EXPECT_EQ(maker.lastHeader.biCompression, bitmapCompressionRgb) << what;
    }

    // A slide area of no size (a package header can say so) leaves the picture as it is.
    for (const bool keep : {false, true}) {
        SlidePicture slide(jpeg474.data(), std::int32_t(jpeg474.size()));
        FakeBitmapMaker maker;
        // Stretch is on here, yet there is nothing to stretch to; the build must still give a
        // bitmap and not fail.
        EXPECT_EQ(sizeOf(slide.buildBitmap(maker, 0, -5, true, keep)), (Size{474, 400})) << keep;
    }
}

TEST(SlidePicture, PictureOfTheAreaSizeIsNotResampled) {
    const auto jpeg = picture(800, 600);
    SlidePicture slide(jpeg.data(), std::int32_t(jpeg.size()));
    // Decoding ahead of the build gives an address to compare with; buildBitmap then has to use
    // these pixels as they are.
    slide.decodePicture();
    const std::uint8_t* decoded = slide.pixels().get();
    FakeBitmapMaker maker;
    slide.buildBitmap(maker, 800, 600, true, true);
    EXPECT_EQ(slide.pixels().get(), decoded);
}

TEST(SlidePicture, ScalingPicksNearestSourcePixels) {
    SlidePicture slide;
    // 4 x 2 picture whose pixels carry their index in every byte.
    PixelBuffer pixels = allocatePixels(4, 2);
    for (int i = 0; i < 8; ++i) std::memset(&pixels[i * 4], i, 4);
    slide.adoptPixels(std::move(pixels), 4, 2);
    slide.scalePixels(2, 1);
    ASSERT_EQ(slide.pixelWidth(), 2);
    ASSERT_EQ(slide.pixelHeight(), 1);
    EXPECT_EQ(slide.bitmapHeader().biWidth, 2);
    EXPECT_EQ(slide.bitmapHeader().biHeight, -1);
    EXPECT_EQ(slide.pixels()[0], 0);  // source (0, 0)
    EXPECT_EQ(slide.pixels()[4], 2);  // source (2, 0)

    // The source is now the scaled result, not the original 4 x 2 picture, so its two columns hold
    // 0 and 2. Output columns 0 to 3 take source i * 2 / 4. The fourth byte is read to show that
    // whole pixels are copied.
    slide.scalePixels(4, 1);  // enlarging 2 x 1: columns 0, 0, 1, 1
    const std::uint8_t expected[] = {0, 0, 2, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(slide.pixels()[i * 4 + 3], expected[i]) << i;

    const std::uint8_t* before = slide.pixels().get();
    // Asking for the present size must keep the buffer, and so must a size of zero, which leaves
    // the picture unchanged instead of emptying it.
    slide.scalePixels(4, 1);
    EXPECT_EQ(slide.pixels().get(), before);
    slide.scalePixels(0, 5);
    EXPECT_EQ(slide.pixels().get(), before);
    EXPECT_EQ(slide.pixelWidth(), 4);
}

TEST(SlidePicture, CacheIsKeptWhileTheLayoutStays) {
    const auto jpeg = picture(474, 400);
    SlidePicture slide(jpeg.data(), std::int32_t(jpeg.size()));
    FakeBitmapMaker maker;
    ASSERT_TRUE(slide.buildBitmap(maker, 800, 600, true, true));
    const std::uint8_t* cached = slide.pixels().get();
    const std::vector<std::uint8_t> first = maker.lastPixels;

    // A second decode could not succeed now: the bitmap must come from the cache.
    const std::uint8_t junk[] = {'x', 'y', 'z'};
    // New bytes alone do not drop pixels already laid out.
    slide.setPicture(junk, 3);
    EXPECT_EQ(sizeOf(slide.buildBitmap(maker, 800, 600, true, true)), (Size{711, 600}));
    EXPECT_EQ(slide.pixels().get(), cached);
    EXPECT_EQ(maker.lastPixels, first);
    // The cache holds pixels, not the bitmap: the maker is called for each build.
    EXPECT_EQ(maker.calls, 2);
}

TEST(SlidePicture, RebuildDecodesAfreshFromTheJpeg) {
    const auto jpeg = picture(474, 400);
    std::int32_t w = 0, h = 0;
    const PixelBuffer fresh = decodeJpegToPixels(jpeg.data(), std::int32_t(jpeg.size()), w, h);
    const std::vector<std::uint8_t> freshBytes(fresh.get(), fresh.get() + std::size_t(w) * h * 4);
    // The fourth byte of each pixel carries no colour and is left out of the comparison.
    auto rgbEqual = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (i % 4 != 3 && a[i] != b[i]) return false;
        }
        return true;
    };

    SlidePicture slide(jpeg.data(), std::int32_t(jpeg.size()));
    FakeBitmapMaker maker;
    slide.buildBitmap(maker, 100, 80, true, false);  // a small copy in the cache
    ASSERT_EQ(slide.pixelWidth(), 100);

    slide.markForRebuild();
    // The area equals the picture's own size, so no scaling comes between the decode and the
    // bitmap, and the bytes can be compared with a fresh decode. Enlarging the cached 100 x 80
    // copy would give the right size but other pixels.
    EXPECT_EQ(sizeOf(slide.buildBitmap(maker, 474, 400, true, false)), (Size{474, 400}));
    EXPECT_FALSE(slide.needsRebuild());
    EXPECT_TRUE(rgbEqual(maker.lastPixels, freshBytes)) << "enlarged from the scaled copy";

    slide.buildBitmap(maker, 800, 600, true, false);
    slide.markForRebuild();
    // The cache holds 800 x 600 pixels here, and the unstretched build must return to the
    // picture's own size. The build also clears the mark.
    EXPECT_EQ(sizeOf(slide.buildBitmap(maker, 800, 600, false, false)), (Size{474, 400}));
    EXPECT_FALSE(slide.needsRebuild());
    EXPECT_TRUE(rgbEqual(maker.lastPixels, freshBytes));
}

TEST(SlidePicture, UndecodablePictureNeverGivesABitmap) {
    const std::uint8_t junk[] = {0xFF, 0xD8, 0xFF, 0xC0, 0, 0};
    SlidePicture damaged(junk, sizeof junk);
    SlidePicture none;
    FakeBitmapMaker maker;
    // The second attempt meets the state left by the first failure and must again give nothing,
    // without calling the maker.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(damaged.buildBitmap(maker, 800, 600, true, true)) << attempt;
        EXPECT_FALSE(damaged.pixels());
        EXPECT_EQ(damaged.pixelWidth(), 0);
        EXPECT_FALSE(none.buildBitmap(maker, 800, 600, false, false)) << attempt;
    }
    EXPECT_EQ(maker.calls, 0);
}

TEST(SlidePicture, FailureIsRememberedAndTheBytesNotDecodedAgain) {
    const std::uint8_t junk[] = {'a', 'b', 'c'};
    SlidePicture slide(junk, sizeof junk);
    FakeBitmapMaker maker;
    EXPECT_FALSE(slide.buildBitmap(maker, 800, 600, true, false));
    EXPECT_TRUE(slide.pictureFailed());
    EXPECT_EQ(slide.failure(), JpegFailure::notJpeg);
    // Were the bytes decoded again, this picture would show.
    const auto good = picture(64, 48);
    slide.setPicture(good.data(), std::int32_t(good.size()));
    // Neither new bytes nor the rebuild mark clears a remembered failure.
    slide.markForRebuild();
    EXPECT_FALSE(slide.buildBitmap(maker, 800, 600, true, false));

    // A length of zero counts as a failed picture even though the pointer is valid.
    SlidePicture empty(good.data(), 0);
    EXPECT_FALSE(empty.buildBitmap(maker, 800, 600, false, false));
    EXPECT_TRUE(empty.pictureFailed());
}

TEST(SlidePicture, BigPictureDecodedReducedLaysOutFromItsFullSize) {
    // Proportions kept: 2001 x 1333 fits 800 x 532 by its full size; a reduced decode of
    // 1001 x 667 would give 800 x 533.
    const auto odd = picture(2001, 1333);
    // Orientation 6 swaps the sides, so this one is shown as 1200 x 1600. Fitted into 800 x 600,
    // the height decides: 600 / 1600 = 0.375, giving 450 x 600.
    const auto turned = withExifSegment(picture(1600, 1200), 6);
    struct Case {
        const std::vector<std::uint8_t>* jpeg;
        bool keep;
        Size expected;
    };
    for (const Case c : {Case{&odd, true, {800, 532}}, Case{&odd, false, {800, 600}},
                         Case{&turned, true, {450, 600}}, Case{&turned, false, {800, 600}}}) {
        SlidePicture slide(c.jpeg->data(), std::int32_t(c.jpeg->size()));
        FakeBitmapMaker maker;
        EXPECT_EQ(sizeOf(slide.buildBitmap(maker, 800, 600, true, c.keep)), c.expected) << c.keep;
        // The picture's width is that of the full picture as shown, whatever size was decoded or
        // laid out.
        EXPECT_EQ(slide.pictureWidth(), c.jpeg == &odd ? 2001 : 1200);
        const std::vector<std::uint8_t> first = maker.lastPixels;
        // Shown again after its pixels were released: decoded again, the same pixels.
        slide.releasePixels();
        EXPECT_EQ(sizeOf(slide.buildBitmap(maker, 800, 600, true, c.keep)), c.expected) << c.keep;
        EXPECT_EQ(maker.lastPixels, first);
    }
    // Centred, a turned picture has its shown size.
    SlidePicture slide(turned.data(), std::int32_t(turned.size()));
    FakeBitmapMaker maker;
    EXPECT_EQ(sizeOf(slide.buildBitmap(maker, 800, 600, false, false)), (Size{1200, 1600}));
}

}  // namespace
}  // namespace slideshow
