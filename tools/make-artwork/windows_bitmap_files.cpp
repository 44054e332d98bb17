/*
 * Builds BMP and ICO files in memory, with every number stored lowest byte first. Both encoders
 * share an info header, a 16-entry palette and 4-bit rows; the BMP puts a file header in front,
 * while the icon puts a directory in front and a 1-bit mask behind. The sizes in the headers are
 * worked out before the rows are written, from the same rowBytes the row writers use, so the two
 * sides must change together.
 */
#include "windows_bitmap_files.h"

namespace slideshow {
namespace {

constexpr std::uint32_t infoHeaderSize = 40;
constexpr std::uint32_t paletteSize = 16 * 4;

// Bits above the low 16 are dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Rows of a DIB are padded to whole 32-bit words.
std::uint32_t rowBytes(int width, int bitsPerPixel) {
    // A row 16 pixels wide takes (64 + 31) / 32 * 4 = 8 bytes at 4 bits and (16 + 31) / 32 * 4 = 4
    // bytes at 1 bit.
    return (static_cast<std::uint32_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

std::uint32_t colourBitsSize(const IndexedImage& image) {
    return rowBytes(image.width, 4) * image.height;
}

std::uint32_t maskSize(const IndexedImage& image) {
    return rowBytes(image.width, 1) * image.height;
}

void putInfoHeader(std::vector<std::uint8_t>& out, const IndexedImage& image, int headerHeight,
                   std::uint32_t imageBytes) {
    put32(out, infoHeaderSize);
    put32(out, static_cast<std::uint32_t>(image.width));
    put32(out, static_cast<std::uint32_t>(headerHeight));
    put16(out, 1);   // planes
    put16(out, 4);   // bits per pixel
    put32(out, 0);   // BI_RGB
    put32(out, imageBytes);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, 16);  // colours used
    put32(out, 0);   // colours important: all
}

void putPalette(std::vector<std::uint8_t>& out) {
    for (std::uint32_t rgb : classicPalette) {
        out.push_back(static_cast<std::uint8_t>(rgb));        // blue
        out.push_back(static_cast<std::uint8_t>(rgb >> 8));   // green
        out.push_back(static_cast<std::uint8_t>(rgb >> 16));  // red
        out.push_back(0);
    }
}

// The transparent marker 0xFF does not fit in four bits: at an odd x it would overwrite the left
// neighbour's half of the byte.
std::uint8_t colourOf(const IndexedImage& image, int x, int y) {
    std::uint8_t index = image.at(x, y);
    return index == transparentIndex ? 0 : index;
}

void putColourBits(std::vector<std::uint8_t>& out, const IndexedImage& image) {
    const std::uint32_t stride = rowBytes(image.width, 4);
    // The last row goes first, because a positive height in the header means bottom-up rows.
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t nibble = colourOf(image, x, y);
            // The left pixel of a pair takes the high half of the byte: indices 3 and 10 give
            // 0x3A.
            row[x / 2] |= (x % 2 == 0) ? static_cast<std::uint8_t>(nibble << 4) : nibble;
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

void putMask(std::vector<std::uint8_t>& out, const IndexedImage& image) {
    const std::uint32_t stride = rowBytes(image.width, 1);
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < image.width; ++x) {
            // The leftmost pixel is the top bit, so x = 10 sets 0x20 in byte 1.
            if (image.at(x, y) == transparentIndex) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

}  // namespace

std::vector<std::uint8_t> encodeBmp(const IndexedImage& image) {
    // 14 bytes of file header + 40 + 64 = 118, where the pixel rows begin.
    const std::uint32_t bitsOffset = 14 + infoHeaderSize + paletteSize;
    const std::uint32_t bits = colourBitsSize(image);
    std::vector<std::uint8_t> out;
    out.reserve(bitsOffset + bits);
    out.push_back('B');
    out.push_back('M');
    put32(out, bitsOffset + bits);
    put32(out, 0);
    put32(out, bitsOffset);
    putInfoHeader(out, image, image.height, bits);
    putPalette(out);
    putColourBits(out, image);
    return out;
}

std::vector<std::uint8_t> encodeIco(const IndexedImage& image) {
    const std::uint32_t imageOffset = 6 + 16;
    const std::uint32_t bits = colourBitsSize(image) + maskSize(image);
    // For a 16x16 icon this is 40 + 64 + (128 + 64) = 296 bytes.
    const std::uint32_t resourceBytes = infoHeaderSize + paletteSize + bits;
    std::vector<std::uint8_t> out;
    put16(out, 0);  // reserved
    put16(out, 1);  // type: icon
    put16(out, 1);  // one image
    // The directory has one byte for each side, and 0 stands for 256, the largest size readXpm
    // accepts.
    out.push_back(static_cast<std::uint8_t>(image.width == 256 ? 0 : image.width));
    out.push_back(static_cast<std::uint8_t>(image.height == 256 ? 0 : image.height));
    out.push_back(16);  // colours
    out.push_back(0);
    put16(out, 1);  // planes
    put16(out, 4);  // bits per pixel
    put32(out, resourceBytes);
    put32(out, imageOffset);
    // Inside an icon the header's height covers the colour bits and the mask together.
    putInfoHeader(out, image, image.height * 2, bits);
    putPalette(out);
    putColourBits(out, image);
    putMask(out, image);
    return out;
}

}  // namespace slideshow
