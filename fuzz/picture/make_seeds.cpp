// Writes a few small JPEGs of every kind the glue handles into the folder given as argument,
// as the starting corpus of the picture fuzzer.
#include <cstdio>
#include <string>
#include <vector>

#include "picture/jpeg_encoder.h"

using namespace slideshow;

// The folder must already exist, since fopen creates files but no directories. The first file that
// can't be written ends the run with status 1, and the seeds written before it stay.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    // orientation above 0: an Exif segment with it (and a date), little- or big-endian.
    struct Seed { const char* name; JpegDescription description; int orientation = 0; bool little = true; };
    // Entries that leave orientation at 0 get no Exif segment. The two Exif seeds differ in byte
    // order: 6 is stored little-endian, 8 big-endian.
    const Seed seeds[] = {
        {"grey.jpg", {.width = 24, .height = 16, .kind = JpegKind::Grey, .quality = 75}},
        {"colour.jpg", {.width = 24, .height = 16, .kind = JpegKind::Colour, .quality = 75}},
        {"progressive.jpg", {.width = 24, .height = 16, .progressive = true, .quality = 75}},
        {"cmyk.jpg", {.width = 16, .height = 8, .kind = JpegKind::Cmyk, .quality = 75}},
        {"ycck.jpg", {.width = 16, .height = 8, .kind = JpegKind::Ycck, .quality = 75}},
        {"exif-ii.jpg", {.width = 16, .height = 8, .kind = JpegKind::Grey, .quality = 75}, 6, true},
        {"exif-mm.jpg", {.width = 16, .height = 8, .kind = JpegKind::Colour, .quality = 75}, 8, false},
        {"two.jpg", {.width = 8, .height = 8, .kind = JpegKind::TwoComponent, .quality = 75}},
        {"marker.jpg", {.width = 8, .height = 8, .kind = JpegKind::Grey, .quality = 75, .skippedMarkerBytes = 5000}},
    };
    for (const Seed& s : seeds) {
        const JpegKind kind = s.description.kind;
        std::vector<std::uint8_t> jpeg =
            encodeJpeg(s.description, [kind](int x, int y, std::uint8_t* v) { photoLikeSamples(kind, x, y, v); });
        // The segment is added to the finished JPEG, so the encoder needs no knowledge of Exif.
        if (s.orientation > 0) jpeg = withExifSegment(jpeg, s.orientation, s.little, "2021:05:06 07:08:09");
        const std::string path = std::string(argv[1]) + "/" + s.name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        // The tests run left to right, so a null f never reaches fwrite. The result of fclose
        // counts too: buffered bytes may be written only then, and a full disk can first show
        // there.
        if (!f || std::fwrite(jpeg.data(), 1, jpeg.size(), f) != jpeg.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
