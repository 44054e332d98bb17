#include "picture/exif_orientation.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture/jpeg_encoder.h"

namespace slideshow {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes tinyJpeg() {
    return encodeJpeg({.width = 8, .height = 8, .kind = JpegKind::Grey}, [](int, int, std::uint8_t* s) { s[0] = 90; });
}

// Offset of the TIFF header inside a JPEG made by withExifSegment.
constexpr std::size_t tiffStart = 12;

TEST(ExifOrientation, ReadInBothByteOrders) {
    const Bytes plain = tinyJpeg();
    for (const bool little : {true, false}) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            const Bytes jpeg = withExifSegment(plain, orientation, little, "2024:06:01 12:34:56");
            EXPECT_EQ(readExifOrientation(jpeg), orientation) << little;
            EXPECT_EQ(readExifDateTimeOriginal(jpeg), "2024:06:01 12:34:56") << little;
        }
    }
    EXPECT_EQ(readExifOrientation(plain), 1);
    EXPECT_EQ(readExifDateTimeOriginal(plain), "");
    EXPECT_EQ(readExifDateTimeOriginal(withExifSegment(plain, 6)), "");
}

TEST(ExifOrientation, FoundAfterOtherSegments) {
    // An XMP segment (also APP1) and an APP0 before the Exif one.
    const Bytes exif = withExifSegment(tinyJpeg(), 8, false);
    Bytes jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F', 0xFF, 0xE1, 0, 9, 'h', 't', 't', 'p', ':', '/', '/'};
    jpeg.insert(jpeg.end(), exif.begin() + 2, exif.end());
    EXPECT_EQ(readExifOrientation(jpeg), 8);
}

TEST(ExifOrientation, DamagedOrMissingGivesOne) {
    const Bytes good = withExifSegment(tinyJpeg(), 6, true, "2020:01:01 00:00:00");
    ASSERT_EQ(readExifOrientation(good), 6);
    struct Case {
        const char* name;
        std::size_t at;  // offset in the TIFF data
        std::uint8_t value;
    };
    // Little-endian layout: header 0-7, directory count at 8, the orientation entry at 10
    // (tag 10, type 12, count 14, value 18), the Exif pointer entry at 22.
    const Case cases[] = {
        {"byte order mark", 0, 'X'},
        {"magic number", 2, 43},
        {"first directory offset outside", 7, 0x7F},
        {"directory count past the end", 9, 0x40},
        {"orientation as LONG", 12, 4},
        {"orientation 0", 18, 0},
        {"orientation 9", 18, 9},
    };
    for (const Case& c : cases) {
        Bytes jpeg = good;
        jpeg[tiffStart + c.at] = c.value;
        EXPECT_EQ(readExifOrientation(jpeg), 1) << c.name;
    }
    // The Exif directory pointer or the text offset outside the data: no date, orientation kept.
    // (pointer value at 30, the text's offset at 48; little-endian, so the high byte is last)
    for (const std::size_t at : {std::size_t{33}, std::size_t{51}}) {
        Bytes jpeg = good;
        jpeg[tiffStart + at] = 0x7F;
        EXPECT_EQ(readExifDateTimeOriginal(jpeg), "") << at;
    }

    // Segments cut short or lengths that run past the end are never read beyond the bytes.
    const std::size_t segmentEnd = 4 + (std::size_t{good[4]} << 8 | good[5]);
    for (std::size_t size = 0; size < good.size(); ++size) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(readExifOrientation(cut), size >= segmentEnd ? 6 : 1) << size;
        EXPECT_EQ(readExifDateTimeOriginal(cut), size >= segmentEnd ? "2020:01:01 00:00:00" : "") << size;
    }
    Bytes longSegment = good;
    longSegment[4] = 0xFF;  // the APP1 length claims 65 KB
    EXPECT_EQ(readExifOrientation(longSegment), 1);
    EXPECT_EQ(readExifOrientation(Bytes{0xFF, 0xD8, 0xFF, 0xE1, 0, 1}), 1);  // length below 2
}

}  // namespace
}  // namespace slideshow
