/*
 * Turns uncompressed BMP files, ICO files and in-memory bitmap rows into top-down RGBA pixels. The
 * two file decoders check their container's header and let readDib check the info header and set
 * up a Dib whose row and mask pointers lead into the caller's bytes. dibToRgba then converts the
 * rows without bounds checks of its own, so readDib has to succeed first. decodeDib skips readDib,
 * because its caller already holds a header, colours and rows.
 */
#include "picture/bitmap_file.h"

#include <cstdlib>

namespace slideshow {
namespace {

// Larger than any screen the player can fill; keeps a bad header from asking for gigabytes.
constexpr int maxSide = 16384;
constexpr std::size_t fileHeaderSize = 14;
constexpr std::size_t infoHeaderSize = 40;
constexpr std::size_t iconEntrySize = 16;

std::uint32_t readLe32(const std::uint8_t* p) {
    // The top byte is widened to unsigned first, since shifting a byte of 128 or more left by 24
    // would not fit an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

int readLe16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

std::size_t rowStride(int width, int bitsPerPixel) {
    // Rounds the row up to whole 32-bit words: 5 pixels of 8 bits are 40 bits, (40 + 31) / 32 = 2
    // words, so 8 bytes.
    return (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

// The info header at info (within bytes), checked, with its colour table and rows.
struct Dib {
    int width = 0;
    int height = 0;  // of the picture (an icon's header counts its mask too)
    bool topDown = false;
    int bitCount = 0;
    std::vector<BitmapColor> colours;
    // Both pointers lead into the file's bytes and own nothing, so those bytes must outlive the
    // Dib; mask stays null unless an icon was read.
    const std::uint8_t* bits = nullptr;
    const std::uint8_t* mask = nullptr;
};

// The rows follow the colour table unless bitsOffset says where they are.
bool readDib(std::span<const std::uint8_t> bytes, std::size_t info, std::size_t bitsOffset,
             bool icon, Dib& dib) {
    // The size is compared before the subtraction, which would otherwise wrap round for an info
    // past the end.
    if (info > bytes.size() || bytes.size() - info < infoHeaderSize) return false;
    const std::uint8_t* header = bytes.data() + info;
    const std::uint32_t infoSize = readLe32(header);
    const auto width = static_cast<std::int32_t>(readLe32(header + 4));
    auto height = static_cast<std::int32_t>(readLe32(header + 8));
    dib.bitCount = readLe16(header + 14);
    std::uint32_t colours = readLe32(header + 32);
    // Height may reach twice maxSide here because an icon's covers picture and mask; the stricter
    // limit follows once it is halved.
    if (infoSize < infoHeaderSize || readLe32(header + 16) != bitmapCompressionRgb ||
        width <= 0 || width > maxSide || height == 0 || std::abs(height) > 2 * maxSide ||
        (dib.bitCount != 4 && dib.bitCount != 8 && dib.bitCount != 32)) {
        return false;
    }
    dib.topDown = height < 0 && !icon;
    height = std::abs(height);
    // An icon header saying 64 describes 32 picture rows and 32 mask rows.
    if (icon) height /= 2;
    if (height == 0 || height > maxSide) return false;
    dib.width = width;
    dib.height = height;
    if (dib.bitCount == 32) colours = 0;
    // A count of 0 stands for the full table: 256 entries at 8 bits, 16 at 4 bits.
    if (dib.bitCount != 32 && colours == 0) colours = 1u << dib.bitCount;
    if (colours > 256) return false;
    const std::size_t table = info + infoSize;
    // Dividing the remaining bytes, rather than multiplying the count, keeps the check free of
    // overflow.
    if (table > bytes.size() || (bytes.size() - table) / 4 < colours) return false;
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::uint8_t* entry = bytes.data() + table + 4 * i;
        dib.colours.push_back({entry[0], entry[1], entry[2], 0});
    }
    if (bitsOffset == 0) bitsOffset = table + 4 * std::size_t{colours};
    const std::size_t pixelBytes = rowStride(width, dib.bitCount) * std::size_t(height);
    const std::size_t maskBytes = icon ? rowStride(width, 1) * std::size_t(height) : 0;
    // An icon's mask rows directly follow its pixel rows, so both must fit.
    if (bitsOffset > bytes.size() || bytes.size() - bitsOffset < pixelBytes + maskBytes) {
        return false;
    }
    dib.bits = bytes.data() + bitsOffset;
    if (icon) dib.mask = dib.bits + pixelBytes;
    return true;
}

RgbaPixels toRgba(const Dib& dib) {
    return dibToRgba(dib.width, dib.height, dib.topDown, dib.bitCount, dib.colours, dib.bits,
                     dib.mask);
}

}  // namespace

RgbaPixels dibToRgba(int width, int height, bool topDown, int bitCount,
                     std::span<const BitmapColor> colours, const std::uint8_t* bits,
                     const std::uint8_t* mask) {
    RgbaPixels pixels{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    const std::size_t stride = rowStride(width, bitCount);
    const std::size_t maskStride = rowStride(width, 1);
    std::uint8_t* out = pixels.rgba.data();
    for (int y = 0; y < height; ++y) {
        // Bottom-up rows are read from the end: with height 3, output row 0 comes from stored row
        // 2. The mask rows run in the same order.
        const std::size_t stored = static_cast<std::size_t>(topDown ? y : height - 1 - y);
        const std::uint8_t* row = bits + stride * stored;
        const std::uint8_t* maskRow = mask ? mask + maskStride * stored : nullptr;
        for (int x = 0; x < width; ++x, out += 4) {
            if (bitCount == 32) {
                const std::uint8_t* p = row + 4 * x;
                // A 32-bit icon carries its alpha; a bitmap's fourth byte carries nothing.
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
                // For 32 bits the mask's presence alone selects the stored alpha; its bits are not
                // read.
                out[3] = mask ? p[3] : 255;
                continue;
            }
            // At 4 bits the left pixel of a pair is the high half of the byte: x = 3 takes the low
            // half of row[1].
            const unsigned index =
                bitCount == 8 ? row[x] : (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
            // An index past the colour table shows black, as the table's missing entries.
            const BitmapColor c = index < colours.size() ? colours[index] : BitmapColor{};
            // The leftmost pixel is the top bit: x = 10 reads bit 5 of byte 1.
            const bool masked = maskRow && (maskRow[x / 8] >> (7 - x % 8) & 1);
            out[0] = masked ? 0 : c.red;
            out[1] = masked ? 0 : c.green;
            out[2] = masked ? 0 : c.blue;
            out[3] = masked ? 0 : 255;
        }
    }
    return pixels;
}

std::optional<RgbaPixels> decodeDib(const BitmapHeader& header,
                                    std::span<const BitmapColor> colours,
                                    const std::uint8_t* bits) {
    const int width = header.biWidth;
    const int height = std::abs(header.biHeight);
    // The length of bits is unknown here, so only the header can be checked; the caller answers
    // for the rows being complete.
    if (!bits || header.biCompression != bitmapCompressionRgb || width <= 0 || height <= 0 ||
        width > maxSide || height > maxSide ||
        (header.biBitCount != 32 && header.biBitCount != 8)) {
        return std::nullopt;
    }
    return dibToRgba(width, height, header.biHeight < 0, header.biBitCount, colours, bits);
}

std::optional<RgbaPixels> decodeBmpFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < fileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    Dib dib;
    const std::uint32_t bitsOffset = readLe32(bytes.data() + 10);
    // An offset of 0 is refused here because readDib would take it to mean rows straight after the
    // colour table.
    if (bitsOffset == 0 || !readDib(bytes, fileHeaderSize, bitsOffset, false, dib)) {
        return std::nullopt;
    }
    return toRgba(dib);
}

std::optional<RgbaPixels> decodeIcoFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 6 || readLe16(bytes.data()) != 0 || readLe16(bytes.data() + 2) != 1) {
        return std::nullopt;
    }
    const int count = readLe16(bytes.data() + 4);
    // The whole directory must be present before any entry is read.
    if (bytes.size() - 6 < iconEntrySize * std::size_t(count)) return std::nullopt;
    std::optional<RgbaPixels> best;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* entry = bytes.data() + 6 + iconEntrySize * std::size_t(i);
        // A fresh Dib for each entry, since readDib appends colours and may fail after filling
        // part of it.
        Dib dib;
        // An unreadable image is passed over, so the others can still be used. Sizes come from its
        // own header, not from the directory entry.
        if (!readDib(bytes, readLe32(entry + 12), 0, true, dib)) continue;
        // On equal areas the earlier image stays, whatever the bit depths. Sides of at most 16384
        // keep the product within an int.
        if (best && dib.width * dib.height <= best->width * best->height) continue;
        best = toRgba(dib);
    }
    return best;
}

}  // namespace slideshow
