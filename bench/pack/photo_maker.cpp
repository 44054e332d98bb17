// pack-bench-photos FOLDER COUNT WIDTH HEIGHT: writes COUNT camera-like JPEGs (IMG_0001.JPG,
// ...) of WIDTH x HEIGHT into FOLDER, each with different detail; every fifth one carries an
// EXIF orientation of 6 (to be turned a quarter clockwise), as a camera held upright writes.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "picture/jpeg_encoder.h"

namespace {

using namespace slideshow;

std::vector<std::uint8_t> makePhoto(int index, int width, int height) {
    const int dx = 37 * index, dy = 11 * index;
    std::vector<std::uint8_t> jpeg =
        encodeJpeg({.width = width, .height = height, .kind = JpegKind::Colour, .quality = 88},
                   [=](int x, int y, std::uint8_t* samples) {
                       photoLikeSamples(JpegKind::Colour, x + dx, y + dy, samples);
                   });
    return index % 5 == 4 ? withExifSegment(jpeg, 6) : jpeg;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: pack-bench-photos FOLDER COUNT WIDTH HEIGHT\n");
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
            const std::vector<std::uint8_t> jpeg = makePhoto(i, width, height);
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
