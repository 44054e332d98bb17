// Generates the default show: 16 greyscale baseline slides of 470 to 540 x 400 pixels and one
// progressive colour slide of 800 x 600, with the default header. The output is the same bytes
// on every run.
//
// usage: default-show-generator OUT

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "picture/jpeg_encoder.h"
#include "show/package_writer.h"
#include "slide_art.h"

namespace {

using namespace slideshow;

constexpr int greySlides = 16;
constexpr int greyHeight = 400;
// Every player carries the show; at 80 the soft pictures look as at 85, for 12 % fewer bytes.
constexpr int quality = 80;

// pixels: rows top-down of samplesPerPixel(description.kind) bytes a pixel.
std::vector<std::uint8_t> encodePixels(const std::vector<std::uint8_t>& pixels,
                                       const JpegDescription& description) {
    const int components = samplesPerPixel(description.kind);
    return encodeJpeg(description, [&](int x, int y, std::uint8_t* samples) {
        const std::size_t pixel = static_cast<std::size_t>(y) * description.width + x;
        std::memcpy(samples, pixels.data() + pixel * components, components);
    });
}

std::string slideName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "slide%02d.jpg", number);
    return name;
}

PackageContents defaultShow() {
    PackageContents show;  // 800 x 600, 10 ticks, synchronised, "SlideShow"
    for (int i = 0; i < greySlides; ++i) {
        const int width = 470 + (i * 29) % 71;  // spread over 470 to 540
        PackageSlide slide;
        slide.name = slideName(i + 1);
        slide.picture = encodePixels(drawGreySlide(i + 1, i, width, greyHeight),
                                     {.width = width, .height = greyHeight,
                                      .kind = JpegKind::Grey, .quality = quality});
        show.slides.push_back(std::move(slide));
    }
    PackageSlide colour;
    colour.name = slideName(greySlides + 1);
    colour.picture = encodePixels(drawColourSlide(greySlides + 1, 800, 600),
                                  {.width = 800, .height = 600, .kind = JpegKind::Colour,
                                   .progressive = true, .quality = quality});
    show.slides.push_back(std::move(colour));
    return show;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: default-show-generator OUT\n", stderr);
        return 2;
    }
    const PackageWriteResult package = writePackage(defaultShow());
    if (!package.error.empty()) {
        std::fprintf(stderr, "default-show-generator: %s\n", package.error.c_str());
        return 1;
    }
    const std::string path = argv[1];
    const std::string partial = path + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    bool ok = file != nullptr;
    if (file) {
        ok = std::fwrite(package.bytes.data(), 1, package.bytes.size(), file) ==
             package.bytes.size();
        ok = std::fclose(file) == 0 && ok;
    }
    if (!ok || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        std::fprintf(stderr, "default-show-generator: can't write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
