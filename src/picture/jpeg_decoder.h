#pragma once
// Decoding a slide's JPEG bytes into a PixelBuffer through the JPEG library.

#include <cstdint>

#include "picture/pixel_buffer.h"

namespace slideshow {

// Why a picture gave no pixels.
enum class JpegFailure {
    none,
    notJpeg,                // no bytes, or no start-of-image marker
    damagedHeader,          // the segments before the scan can't be read, or hold no image
    twelveBitSamples,       // samples of other than 8 bits (12-bit, lossless 16-bit)
    unsupportedComponents,  // 2 or more than 4 components: no way to show them
    tooLarge,               // over maxPixelCount pixels (as stored, or as decoded)
    noMemory,               // the pixels or the library's buffers can't be allocated
    libraryError,           // the library gave up while starting or reading rows
};

// The colour space the picture's components are stored in.
enum class JpegColourSpace { unknown, grey, ycbcr, rgb, cmyk, ycck };

struct JpegDecodeOptions {
    // The size, as shown (after orientation), that the caller will resample the pixels to;
    // 0 for none. When it is at most half the picture's size in both directions, the library
    // decodes at the smallest of its reduced sizes (eighths of the picture's) that is at least
    // as large, which saves most of the decoding work.
    std::int32_t targetWidth = 0;
    std::int32_t targetHeight = 0;
    // Only read the header: everything but the pixels is reported.
    bool headerOnly = false;
    // The pixel limit applies to the pixels decoded (at a reduced size, with a target), not
    // to the picture as stored; a header-only read then does not apply it. For a tool that
    // fits big photos; the players show a picture at its stored size.
    bool limitDecodedSize = false;
};

struct JpegDecodeResult {
    PixelBuffer pixels;       // null on failure (and when only the header was read)
    std::int32_t width = 0;   // of pixels, as shown: oriented and possibly reduced
    std::int32_t height = 0;
    JpegFailure failure = JpegFailure::none;
    // What the header said; what was seen before a failure stays filled in.
    std::int32_t storedWidth = 0;  // the picture's size as stored, before orientation
    std::int32_t storedHeight = 0;
    int components = 0;
    JpegColourSpace colourSpace = JpegColourSpace::unknown;
    bool adobeMarker = false;  // an Adobe APP14 segment: four-component samples are inverted
    int orientation = 1;       // from the Exif segment, 1 to 8
    int scaleEighths = 8;      // the library decoded at this many eighths of the stored size
    int warnings = 0;          // damaged data the library stepped over
    bool truncated = false;    // the data ended before the picture did
};

// Decodes length bytes at data. A picture with damaged or missing scan data still decodes,
// with what the library reconstructs (warnings and truncated say so); one that fails leaves
// nothing allocated. Greyscale pixels carry the grey value in blue, green and red; CMYK and
// YCCK pictures are converted to RGB.
JpegDecodeResult decodeJpeg(const std::uint8_t* data, std::int32_t length,
                            const JpegDecodeOptions& options = {});

// decodeJpeg at the picture's full size: on success the pixels with width and height set to
// the shown size; on failure null with width and height 0.
PixelBuffer decodeJpegToPixels(const std::uint8_t* data, std::int32_t length, std::int32_t& width,
                               std::int32_t& height);

}  // namespace slideshow
