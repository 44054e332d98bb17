/*
 * Rearranges pixels in memory to suit an orientation number. Orientations 2 to 4 are built from
 * two in-place mirrors, while 5 to 8 swap the sides and so are copied pixel by pixel into a second
 * buffer. The caller's buffer and size are replaced only once that copy is complete.
 */
#include "picture/pixel_orientation.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace slideshow {

namespace {

using Pixel = std::uint32_t;
static_assert(sizeof(Pixel) == bytesPerPixel);

// memcpy moves the four bytes as one value without asking for alignment or breaking aliasing
// rules.
Pixel load(const std::uint8_t* pixels, std::size_t index) {
    Pixel p;
    std::memcpy(&p, pixels + index * bytesPerPixel, bytesPerPixel);
    return p;
}

void store(std::uint8_t* pixels, std::size_t index, Pixel p) {
    std::memcpy(pixels + index * bytesPerPixel, &p, bytesPerPixel);
}

// Swaps pixels from both ends of each row towards the middle; with an odd width the middle pixel
// stays where it is.
void mirrorRows(std::uint8_t* pixels, std::size_t width, std::size_t height) {
    for (std::size_t y = 0; y < height; ++y) {
        const std::size_t row = y * width;
        for (std::size_t x = 0; x < width / 2; ++x) {
            const Pixel left = load(pixels, row + x);
            store(pixels, row + x, load(pixels, row + width - 1 - x));
            store(pixels, row + width - 1 - x, left);
        }
    }
}

void mirrorColumns(std::uint8_t* pixels, std::size_t width, std::size_t height) {
    const std::size_t stride = width * bytesPerPixel;
    for (std::size_t y = 0; y < height / 2; ++y) {
        std::swap_ranges(pixels + y * stride, pixels + (y + 1) * stride,
                         pixels + (height - 1 - y) * stride);
    }
}

}  // namespace

bool orientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

bool applyOrientation(PixelBuffer& pixels, std::int32_t& width, std::int32_t& height,
                      int orientation) {
    if (!pixels || width <= 0 || height <= 0) return true;
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    switch (orientation) {
    case 2: mirrorRows(pixels.get(), w, h); return true;
    // Mirroring both ways is a half turn.
    case 3:
        mirrorRows(pixels.get(), w, h);
        mirrorColumns(pixels.get(), w, h);
        return true;
    case 4: mirrorColumns(pixels.get(), w, h); return true;
    case 5:
    case 6:
    case 7:
    case 8: break;
    default: return true;
    }
    // The shown picture is h wide and w high; shown pixel (x, y) comes from stored column
    // sx and row sy, with sx running down the shown rows and sy across the shown columns.
    PixelBuffer turned = allocatePixels(height, width);
    if (!turned) return false;
    const std::uint8_t* in = pixels.get();
    std::uint8_t* out = turned.get();
    for (std::size_t y = 0; y < w; ++y) {
        // Orientation 6 is a quarter turn clockwise: with w = 3 and h = 2, shown pixel (0, 0) has
        // sx = 0 and sy = 1, the stored bottom left corner.
        const std::size_t sx = orientation == 5 || orientation == 6 ? y : w - 1 - y;
        for (std::size_t x = 0; x < h; ++x) {
            const std::size_t sy = orientation == 5 || orientation == 8 ? x : h - 1 - x;
            store(out, y * h + x, load(in, sy * w + sx));
        }
    }
    pixels = std::move(turned);
    std::swap(width, height);
    return true;
}

}  // namespace slideshow
