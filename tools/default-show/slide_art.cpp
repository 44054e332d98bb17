/*
 * Paints numbered slides pixel by pixel from formulas, so the same arguments give the same
 * picture. Each draw function works out a background colour, asks badgeCover() how much of the
 * pixel the number's disc and ink take up, blends those over the background in that order and
 * rounds with toByte(). The badge geometry is computed once per slide by badgeFor() and scales
 * with the height. Pixels are stored row by row from the top without padding.
 */
#include "slide_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace slideshow {

namespace {

constexpr double pi = std::numbers::pi;

// Digits of a 5 x 7 pixel font, one string per row, '#' = ink.
constexpr std::array<std::array<const char*, 7>, 10> digitGlyphs = {{
    {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "},
    {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "},
    {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"},
    {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "},
    {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "},
    {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "},
    {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "},
    {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "},
    {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "},
    {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "},
}};

// Where the number sits: a disc in the middle with the digits inside it.
struct NumberBadge {
    double centreX, centreY, radius;
    std::string digits;
    double cell;  // size of one font pixel

    double textLeft() const { return centreX - textWidth() / 2; }
    double textTop() const { return centreY - 7 * cell / 2; }
    // A digit takes five columns and a gap, with no gap after the last: two digits span 2 * 6 - 1
    // = 11 cells.
    double textWidth() const { return (digits.size() * 6 - 1) * cell; }

    bool inDisc(double x, double y) const {
        return std::hypot(x - centreX, y - centreY) <= radius;
    }
    bool inRing(double x, double y) const {
        const double d = std::hypot(x - centreX, y - centreY);
        // The ring lies inside the disc's edge: at height 400 the cell is 16.7 and the radius 120,
        // so it runs from 110 to 120.
        return d <= radius && d >= radius - cell * 0.6;
    }
    bool inInk(double x, double y) const {
        const double u = (x - textLeft()) / cell, v = (y - textTop()) / cell;
        // Tested before the casts, which truncate towards zero and would turn -0.5 into column 0.
        if (u < 0 || v < 0 || v >= 7) return false;
        const int column = static_cast<int>(u), row = static_cast<int>(v);
        const std::size_t digit = static_cast<std::size_t>(column / 6);
        // Column 5 of each six is the gap. For example, u = 7.4 gives column 7, which is digit 1,
        // glyph column 1.
        if (digit >= digits.size() || column % 6 == 5) return false;
        return digitGlyphs[static_cast<std::size_t>(digits[digit] - '0')][static_cast<std::size_t>(row)]
                          [column % 6] == '#';
    }
};

// number must not be negative, as a minus sign has no glyph. The radius is 7.2 cells, and the
// corners of a two-digit text lie about 6.5 cells from the centre, just inside the ring; three
// digits would stick out of the disc.
NumberBadge badgeFor(int number, int width, int height) {
    const double cell = height / 24.0;
    return NumberBadge{width / 2.0, height / 2.0, height * 0.3, std::to_string(number), cell};
}

// The background patterns, each giving a brightness from 0 to 1. Their waves are some 20 to 70
// pixels long: fine patterns cost the built-in show, which every player carries, several
// times the bytes of soft ones.
double pattern(int motif, double x, double y, int width, int height) {
    const double cx = x - width / 2.0, cy = y - height / 2.0;
    // atan2 jumps by a full turn along the left half of the middle row, so patterns must use whole
    // multiples of angle to join up there.
    const double r = std::hypot(cx, cy), angle = std::atan2(cy, cx);
    // Integer division: motifs 0 to 7 get 1.0 and 8 to 15 get 1.6, so motif 8 has the rings of
    // motif 0 packed 1.6 times as densely.
    const double scale = 1.0 + (motif / 8) * 0.6;  // the second eight are finer
    switch (motif % 8) {
        case 0: return 0.5 + 0.5 * std::cos(r / (22 / scale));
        case 1: return 0.5 + 0.5 * std::sin((x + 0.6 * y) / (28 / scale));
        // The multiple of angle stays whole, 5 at scale 1.0 and 8 at 1.6; a scale step other than
        // 0.6 could leave a seam.
        case 2: return 0.5 + 0.5 * std::cos(angle * 5 * scale + r / 80);
        case 3: return 0.5 + 0.5 * std::sin(x / (44 / scale)) * std::sin(y / (44 / scale));
        case 4: {
            const double a = std::hypot(x - width * 0.2, y - height * 0.3);
            const double b = std::hypot(x - width * 0.8, y - height * 0.7);
            // Two cosines add up to between -2 and 2, hence a quarter rather than a half to stay
            // within 0 to 1.
            return 0.5 + 0.25 * (std::cos(a / (18 / scale)) + std::cos(b / (18 / scale)));
        }
        // The ripple pushes the gradient past 0 or 1 near the top and bottom edges.
        case 5: return std::clamp(y / height + 0.12 * std::sin(x / (50 / scale)), 0.0, 1.0);
        case 6: return 0.5 + 0.5 * std::cos(r / (24 / scale) + 5 * angle);
        default: {
            // Square tiles, 72 pixels wide or 45 at scale 1.6, each dark at its centre. The
            // corners lie 1.41 half-widths out and are clamped to 1.
            const double spacing = 72 / scale;
            const double dx = std::fmod(x, spacing) - spacing / 2;
            const double dy = std::fmod(y, spacing) - spacing / 2;
            return std::clamp(std::hypot(dx, dy) / (spacing * 0.5), 0.0, 1.0);
        }
    }
}

// Coverage of a shape over a pixel, from 4 x 4 samples, for smooth edges.
template <typename Inside>
double coverage(int px, int py, Inside inside) {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            // Samples sit at the middle of each sub-cell, at offsets 0.125, 0.375, 0.625 and
            // 0.875, so coverage moves in steps of 1/16.
            hits += inside(px + (sx + 0.5) / 4, py + (sy + 0.5) / 4) ? 1 : 0;
        }
    }
    return hits / 16.0;
}

struct BadgeCover {
    double disc;  // share of the pixel inside the disc
    double ink;   // share covered by the ring or the digits
};

// Samples only the pixels near an edge; the rest are wholly inside or outside.
BadgeCover badgeCover(const NumberBadge& badge, int x, int y) {
    // Measured from the pixel's centre. No sample is farther than 0.71 from it, so a margin of one
    // pixel is enough for the shortcuts below.
    const double d = std::hypot(x + 0.5 - badge.centreX, y + 0.5 - badge.centreY);
    if (d > badge.radius + 1) {
        return {0, 0};
    }
    // Covers the ring's inner edge as well as the disc's outer one: at height 400, all pixels
    // beyond 109 from the centre.
    const bool nearEdge = d > badge.radius - badge.cell * 0.6 - 1;
    const bool nearText = x + 1 >= badge.textLeft() && x - 1 <= badge.textLeft() + badge.textWidth() &&
                          y + 1 >= badge.textTop() && y - 1 <= badge.textTop() + 7 * badge.cell;
    if (!nearEdge && !nearText) {
        return {1, 0};
    }
    return {coverage(x, y, [&](double u, double v) { return badge.inDisc(u, v); }),
            coverage(x, y, [&](double u, double v) {
                // One joint test, so a sample in both ring and digit counts once and ink stays at
                // most 1.
                return badge.inRing(u, v) || badge.inInk(u, v);
            })};
}

double mix(double from, double to, double amount) { return from + (to - from) * amount; }

std::uint8_t toByte(double value) {
    // Clamping after rounding keeps the cast from wrapping, as 256 would become 0. The long limits
    // match the result type of lround.
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

std::vector<std::uint8_t> drawGreySlide(int number, int motif, int width, int height) {
    const NumberBadge badge = badgeFor(number, width, height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A soft pattern between mid greys, darker towards the corners.
            const double edge = std::hypot((x - width / 2.0) / width, (y - height / 2.0) / height);
            double value = mix(70, 190, pattern(motif, x + 0.5, y + 0.5, width, height));
            // In a corner edge is 0.71 and its square 0.5, so the factor falls from 1 in the
            // middle to 0.75.
            value *= 1.0 - 0.5 * edge * edge;
            const BadgeCover cover = badgeCover(badge, x, y);
            // Disc before ink: the ink coverage is a share of the finished disc, and the other
            // order would paint the digits over with 240.
            value = mix(value, 240, cover.disc);
            value = mix(value, 40, cover.ink);
            pixels[static_cast<std::size_t>(y) * width + x] = toByte(value);
        }
    }
    return pixels;
}

std::vector<std::uint8_t> drawColourSlide(int number, int width, int height) {
    const NumberBadge badge = badgeFor(number, width, height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    // Row 372 for a height of 600. It anchors the sky gradient, the sun and both rows of hills.
    const double horizon = height * 0.62;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double fx = x + 0.5, fy = y + 0.5;
            // Sky from deep blue to orange, a low sun, then two rows of green hills.
            const double t = std::clamp(fy / horizon, 0.0, 1.0);
            // Squaring t holds the red back until low in the sky: halfway down red is 85 and green
            // 95, while at the horizon they are 250 and 150.
            double red = mix(30, 250, t * t), green = mix(40, 150, t), blue = mix(110, 90, t);
            const double sun = std::hypot(fx - width * 0.75, fy - horizon * 0.82);
            // Falls from 1 at the sun's centre to 0.37 at 60 pixels; there is no hard rim.
            const double glow = std::exp(-sun / 60);
            red = mix(red, 255, glow);
            green = mix(green, 220, glow);
            blue = mix(blue, 150, glow);
            // y grows downwards, so subtracting a sine raises the crest where the sine is
            // positive.
            const double farHill = horizon - 40 * std::sin(fx / 90) - 25 * std::sin(fx / 37 + 1);
            const double nearHill = horizon + 60 - 45 * std::sin(fx / 140 + 2);
            if (fy > farHill) {
                red = 60; green = mix(110, 80, (fy - farHill) / height); blue = 70;
            }
            // Comes after the far hills so that the near ones cover them. fy is below height, so
            // wherever this holds the divisor height - nearHill is positive.
            if (fy > nearHill) {
                red = 35; green = mix(120, 60, (fy - nearHill) / (height - nearHill)); blue = 40;
            }
            const BadgeCover cover = badgeCover(badge, x, y);
            const double disc = cover.disc, ink = cover.ink;
            // At 0.85 the disc lets 15 % of the scenery through: a far hill's red of 60 becomes
            // 221.5. Full ink hides everything beneath it.
            red = mix(mix(red, 250, disc * 0.85), 150, ink);
            green = mix(mix(green, 245, disc * 0.85), 40, ink);
            blue = mix(mix(blue, 235, disc * 0.85), 40, ink);
            std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
            pixel[0] = toByte(red);
            pixel[1] = toByte(green);
            pixel[2] = toByte(blue);
        }
    }
    return pixels;
}

}  // namespace slideshow
