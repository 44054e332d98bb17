// pack-bench-photos [--busy|--marked] FOLDER COUNT WIDTH HEIGHT: writes COUNT camera-like
// JPEGs (IMG_0001.JPG, ...) of WIDTH x HEIGHT into FOLDER, each different; every fifth one
// carries an EXIF orientation of 6 (to be turned a quarter clockwise), as a camera held upright
// writes. --marked puts a square of red, green or blue (by turns) in the middle of each, and
// no orientation, for the benchmarks that watch the screen for a slide.
//
// The pictures have the spectrum of natural scenes (detail whose strength falls with its
// fineness, plus a little sensor noise), so they compress as photographs do. --busy makes
// them from photoLikeSamples instead: fine stripes and strong noise at every scale, a worst
// case for the size of the fitted pictures.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "picture/jpeg_encoder.h"

namespace {

using namespace slideshow;

std::uint32_t hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ c * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h;
}

// Value noise: random levels on a lattice of the given period, bilinearly between them; -1 to 1.
double latticeNoise(std::uint32_t seed, int period, int x, int y) {
    const int cx = x / period, cy = y / period;
    const double fx = double(x % period) / period, fy = double(y % period) / period;
    auto at = [&](int i, int j) {
        return hash(seed, std::uint32_t(cx + i), std::uint32_t(cy + j)) / 2147483648.0 - 1.0;
    };
    const double top = at(0, 0) + (at(1, 0) - at(0, 0)) * fx;
    const double bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * fx;
    return top + (bottom - top) * fy;
}

// Octaves from 1024 pixels down to 4 of nearly equal strength, as in natural scenes (whose
// amplitude spectrum falls as 1/f), and sharp edges where two regions meet; the colours share
// the shapes and differ in their tints.
void sceneSamples(int index, int x, int y, std::uint8_t* samples) {
    static const auto weights = [] {
        std::vector<double> w;
        for (int period = 1024; period >= 4; period /= 2) {
            w.push_back(std::pow(period / 1024.0, 0.3) * 28);
        }
        return w;
    }();
    double shared = 0;
    int octave = 0;
    for (int period = 1024; period >= 4; period /= 2) {
        shared += latticeNoise(std::uint32_t(index * 16 + 1), period, x, y) * weights[octave++];
    }
    shared += latticeNoise(std::uint32_t(index * 16 + 9), 300, x, y) > 0 ? 25 : -25;
    const double noise = (hash(std::uint32_t(index), std::uint32_t(x), std::uint32_t(y)) & 7) - 3.5;
    for (int c = 0; c < 3; ++c) {
        const double tint = latticeNoise(std::uint32_t(index * 16 + 2 + c), 512, x, y) * 40 +
                            latticeNoise(std::uint32_t(index * 16 + 5 + c), 16, x, y) * 6;
        const double value = 128 + shared + tint + noise;
        samples[c] = std::uint8_t(std::clamp(value, 0.0, 255.0));
    }
}

// The colour of photo index's middle square with --marked.
void markSamples(int index, std::uint8_t* samples) {
    for (int c = 0; c < 3; ++c) samples[c] = c == index % 3 ? 255 : 0;
}

std::vector<std::uint8_t> makePhoto(int index, int width, int height, bool busy, bool marked) {
    const int dx = 37 * index, dy = 11 * index;
    const int side = std::min(width, height) / 4;
    std::vector<std::uint8_t> jpeg =
        encodeJpeg({.width = width, .height = height, .kind = JpegKind::Colour, .quality = 92},
                   [=](int x, int y, std::uint8_t* samples) {
                       if (marked && std::abs(2 * x - width) < side &&
                           std::abs(2 * y - height) < side) {
                           markSamples(index, samples);
                       } else if (busy) {
                           photoLikeSamples(JpegKind::Colour, x + dx, y + dy, samples);
                       } else {
                           sceneSamples(index, x, y, samples);
                       }
                   });
    return index % 5 == 4 && !marked ? withExifSegment(jpeg, 6) : jpeg;
}

}  // namespace

int main(int argc, char** argv) {
    const bool busy = argc > 1 && std::strcmp(argv[1], "--busy") == 0;
    const bool marked = argc > 1 && std::strcmp(argv[1], "--marked") == 0;
    if (busy || marked) {
        --argc;
        ++argv;
    }
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: pack-bench-photos [--busy|--marked] FOLDER COUNT WIDTH HEIGHT\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int count = std::atoi(argv[2]), width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    if (count < 1 || width < 1 || height < 1) {
        std::fprintf(stderr, "pack-bench-photos: COUNT, WIDTH and HEIGHT must be above 0\n");
        return 2;
    }
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (int i = next++; i < count; i = next++) {
            char name[32];
            std::snprintf(name, sizeof name, "/IMG_%04d.JPG", i + 1);
            const std::vector<std::uint8_t> jpeg = makePhoto(i, width, height, busy, marked);
            std::ofstream file(folder + name, std::ios::binary);
            file.write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
            if (!file) failed = true;
        }
    };
    std::vector<std::jthread> threads;
    for (unsigned i = 1; i < std::max(1u, std::thread::hardware_concurrency() / 2); ++i) {
        threads.emplace_back(work);
    }
    work();
    threads.clear();
    if (failed) {
        std::fprintf(stderr, "pack-bench-photos: could not write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
