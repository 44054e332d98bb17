#pragma once
// JPEG encoding through libjpeg into memory, for the default-show generator, the tests, the
// benchmark and the fuzz seeds. Not part of the player, which only decodes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace slideshow {

enum class JpegKind { Grey, Colour, Cmyk, Ycck, TwoComponent };

struct JpegDescription {
    int width = 16;
    int height = 16;
    JpegKind kind = JpegKind::Colour;
    bool progressive = false;
    int quality = 95;
    int skippedMarkerBytes = 0;  // above 0: an APP9 segment of that many bytes, which decoders skip
    bool adobeMarker = true;     // Cmyk: an Adobe APP14 segment (Ycck always has one)
};

// Writes the samples of pixel (x, y) into samples: 1 for Grey, 3 (red, green, blue) for
// Colour, 4 (cyan, magenta, yellow, black) for Cmyk and Ycck, 2 for TwoComponent. The four
// samples are stored as given: a reader that follows Adobe's convention takes them as inverted
// (255 = no ink) when the Adobe segment is there.
using SampleFunction = std::function<void(int x, int y, std::uint8_t* samples)>;

int samplesPerPixel(JpegKind kind);

// Colour pictures are stored as YCbCr with 2 x 2 chroma; Cmyk ones as plain CMYK; Ycck ones
// with the three colour samples as YCbCr and black as it is.
std::vector<std::uint8_t> encodeJpeg(const JpegDescription& description, const SampleFunction& samples);

// The JPEG with an Exif segment (APP1) right after its start-of-image marker whose first
// directory holds the orientation tag (and, when dateTimeOriginal is not empty, a directory
// with that DateTimeOriginal), in little- or big-endian byte order.
std::vector<std::uint8_t> withExifSegment(const std::vector<std::uint8_t>& jpeg, int orientation,
                                          bool littleEndian = true,
                                          const std::string& dateTimeOriginal = {});

// A JPEG that holds only quantisation and Huffman tables, no image.
std::vector<std::uint8_t> encodeTablesOnly();

// A picture with detail at every scale (gradients, stripes, mild noise), so that decoding it
// costs what a photograph of that size costs.
void photoLikeSamples(JpegKind kind, int x, int y, std::uint8_t* samples);

}  // namespace slideshow
