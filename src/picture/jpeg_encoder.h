#pragma once
// JPEG encoding through libjpeg into memory, for the default-show generator, the tests, the
// benchmark and the fuzz seeds. Not part of the player, which only decodes.

#include <cstdint>
#include <functional>
#include <vector>

namespace slideshow {

enum class JpegKind { Grey, Colour, Cmyk, TwoComponent };

struct JpegDescription {
    int width = 16;
    int height = 16;
    JpegKind kind = JpegKind::Colour;
    bool progressive = false;
    int quality = 95;
    int skippedMarkerBytes = 0;  // above 0: an APP9 segment of that many bytes, which decoders skip
};

// Writes the samples of pixel (x, y) into samples: 1 for Grey, 3 (red, green, blue) for
// Colour, 4 (cyan, magenta, yellow, black) for Cmyk, 2 for TwoComponent.
using SampleFunction = std::function<void(int x, int y, std::uint8_t* samples)>;

int samplesPerPixel(JpegKind kind);

// Colour pictures are stored as YCbCr with 2 x 2 chroma; Cmyk ones as plain CMYK.
std::vector<std::uint8_t> encodeJpeg(const JpegDescription& description, const SampleFunction& samples);

// A JPEG that holds only quantisation and Huffman tables, no image.
std::vector<std::uint8_t> encodeTablesOnly();

// A picture with detail at every scale (gradients, stripes, mild noise), so that decoding it
// costs what a photograph of that size costs.
void photoLikeSamples(JpegKind kind, int x, int y, std::uint8_t* samples);

}  // namespace slideshow
