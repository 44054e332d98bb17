/*
 * Builds JPEG byte vectors in memory, with sample values drawn from a callback. encodeJpeg and
 * encodeTablesOnly each own a Compressor, which ties the library's state to a growing output
 * buffer and releases both at scope end. withExifSegment works on finished JPEG bytes, splicing in
 * an Exif block that TiffWriter lays out in either byte order. photoLikeSamples computes
 * repeatable picture content for one pixel.
 */
#include "picture/jpeg_encoder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace slideshow {

namespace {

// Callers encode only pictures they made themselves, so any library error is a fault of the
// caller: it ends the process with the library's message.
void abortOnError(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    std::fprintf(stderr, "JPEG encoder: %s\n", text);
    std::abort();
}

struct Compressor {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;

    Compressor() {
        cinfo.err = jpeg_std_error(&errors);
        errors.error_exit = abortOnError;
        jpeg_create_compress(&cinfo);
        jpeg_mem_dest(&cinfo, &buffer, &size);
    }
    // The library holds the addresses of errors, buffer and size, so a copy would point into the
    // original.
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
    ~Compressor() {
        jpeg_destroy_compress(&cinfo);
        // jpeg_mem_dest leaves the malloc'd buffer to its caller; destroying the compressor
        // doesn't free it.
        std::free(buffer);
    }
    // buffer and size are final only after jpeg_finish_compress or jpeg_write_tables has ended the
    // output.
    std::vector<std::uint8_t> bytes() const { return {buffer, buffer + size}; }
};

J_COLOR_SPACE inputSpace(JpegKind kind) {
    switch (kind) {
    case JpegKind::Grey: return JCS_GRAYSCALE;
    case JpegKind::Colour: return JCS_RGB;
    case JpegKind::Cmyk:
    case JpegKind::Ycck: return JCS_CMYK;
    case JpegKind::TwoComponent: return JCS_UNKNOWN;
    }
    return JCS_UNKNOWN;
}

}  // namespace

int samplesPerPixel(JpegKind kind) {
    switch (kind) {
    case JpegKind::Grey: return 1;
    case JpegKind::Colour: return 3;
    case JpegKind::Cmyk:
    case JpegKind::Ycck: return 4;
    case JpegKind::TwoComponent: return 2;
    }
    return 0;
}

std::vector<std::uint8_t> encodeJpeg(const JpegDescription& description, const SampleFunction& samples) {
    Compressor c;
    const int components = samplesPerPixel(description.kind);
    c.cinfo.image_width = static_cast<JDIMENSION>(description.width);
    c.cinfo.image_height = static_cast<JDIMENSION>(description.height);
    c.cinfo.input_components = components;
    c.cinfo.in_color_space = inputSpace(description.kind);
    jpeg_set_defaults(&c.cinfo);
    if (description.kind == JpegKind::Cmyk) {
        jpeg_set_colorspace(&c.cinfo, JCS_CMYK);
        // jpeg_set_colorspace turns the Adobe marker on for CMYK, so this choice must come after
        // it.
        c.cinfo.write_Adobe_marker = description.adobeMarker ? TRUE : FALSE;
    }
    if (description.kind == JpegKind::Ycck) jpeg_set_colorspace(&c.cinfo, JCS_YCCK);
    jpeg_set_quality(&c.cinfo, description.quality, TRUE);
    // The scan script is built from the components and colour space, so those must be settled by
    // now.
    if (description.progressive) jpeg_simple_progression(&c.cinfo);
    jpeg_start_compress(&c.cinfo, TRUE);
    // Extra markers go between the start and the first row. One marker carries at most 65533
    // bytes; more is a library error, which aborts.
    if (description.skippedMarkerBytes > 0) {
        const std::vector<JOCTET> filler(static_cast<std::size_t>(description.skippedMarkerBytes), 0x55);
        jpeg_write_marker(&c.cinfo, JPEG_APP0 + 9, filler.data(), static_cast<unsigned>(filler.size()));
    }
    std::vector<JSAMPLE> row(static_cast<std::size_t>(description.width * components));
    while (c.cinfo.next_scanline < c.cinfo.image_height) {
        const int y = static_cast<int>(c.cinfo.next_scanline);
        for (int x = 0; x < description.width; ++x) samples(x, y, &row[std::size_t(x * components)]);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c.cinfo, rows, 1);
    }
    jpeg_finish_compress(&c.cinfo);
    return c.bytes();
}

namespace {

class TiffWriter {
public:
    explicit TiffWriter(bool little) : little(little) {}
    void put16(std::uint32_t v) { put(v, 2); }
    void put32(std::uint32_t v) { put(v, 4); }
    void put16At(std::size_t at, std::uint32_t v) { putAt(at, v, 2); }
    void put32At(std::size_t at, std::uint32_t v) { putAt(at, v, 4); }
    std::vector<std::uint8_t> bytes;

private:
    void put(std::uint32_t v, int n) {
        bytes.resize(bytes.size() + std::size_t(n));
        putAt(bytes.size() - std::size_t(n), v, n);
    }
    void putAt(std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            // Little order takes the low byte first, big order the high byte: 0x0112 becomes 12 01
            // or 01 12.
            bytes[at + std::size_t(i)] = std::uint8_t(v >> (8 * (little ? i : n - 1 - i)));
        }
    }
    bool little;
};

}  // namespace

std::vector<std::uint8_t> withExifSegment(const std::vector<std::uint8_t>& jpeg, int orientation,
                                          bool littleEndian, const std::string& dateTimeOriginal) {
    TiffWriter t(littleEndian);
    t.bytes = littleEndian ? std::vector<std::uint8_t>{'I', 'I', 42, 0}
                           : std::vector<std::uint8_t>{'M', 'M', 0, 42};
    t.put32(8);  // the first directory follows the header
    const bool dated = !dateTimeOriginal.empty();
    t.put16(dated ? 2 : 1);
    t.put16(0x0112);  // Orientation, SHORT, 1
    t.put16(3);
    t.put32(1);
    t.put16(static_cast<std::uint32_t>(orientation));
    // Pads the SHORT to the 4-byte field. A single put32 would move a big-endian value into the
    // last two bytes, where readExifOrientation doesn't look.
    t.put16(0);
    std::size_t pointer = 0;
    if (dated) {
        t.put16(0x8769);  // the Exif directory, LONG, 1
        t.put16(4);
        t.put32(1);
        pointer = t.bytes.size();
        t.put32(0);
    }
    t.put32(0);  // no next directory
    if (dated) {
        // The Exif directory starts here, so its offset can now fill the placeholder: 8 header
        // bytes, 2 of count, 24 of entries and 4 of link make 38.
        t.put32At(pointer, static_cast<std::uint32_t>(t.bytes.size()));
        const std::size_t count = dateTimeOriginal.size() + 1;
        t.put16(1);
        t.put16(0x9003);  // DateTimeOriginal, ASCII
        t.put16(2);
        t.put32(static_cast<std::uint32_t>(count));
        // The 4-byte value field and the 4-byte link come before the text: written at 48, the
        // offset is 56.
        t.put32(static_cast<std::uint32_t>(t.bytes.size() + 8));
        t.put32(0);
        t.bytes.insert(t.bytes.end(), dateTimeOriginal.begin(), dateTimeOriginal.end());
        t.bytes.push_back(0);
    }
    // Counts its own two bytes and the 6-byte identifier but not the marker: the 26 TIFF bytes of
    // an undated block give 34. The result must fit 16 bits.
    const std::size_t length = 2 + 6 + t.bytes.size();
    std::vector<std::uint8_t> out{0xFF, 0xD8, 0xFF, 0xE1, std::uint8_t(length >> 8),
                                  std::uint8_t(length), 'E', 'x', 'i', 'f', 0, 0};
    out.reserve(out.size() + t.bytes.size() + jpeg.size());
    for (const std::uint8_t b : t.bytes) out.push_back(b);
    // Skips the input's own start marker, already written at the head of out.
    for (std::size_t i = 2; i < jpeg.size(); ++i) out.push_back(jpeg[i]);
    return out;
}

std::vector<std::uint8_t> encodeTablesOnly() {
    Compressor c;
    c.cinfo.image_width = 8;
    c.cinfo.image_height = 8;
    c.cinfo.input_components = 3;
    c.cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c.cinfo);
    // Writes the tables between start and end markers, with no frame or scan, and closes the
    // destination, so no finish call is needed.
    jpeg_write_tables(&c.cinfo);
    return c.bytes();
}

void photoLikeSamples(JpegKind kind, int x, int y, std::uint8_t* samples) {
    // A hash of the position gives deterministic noise of a few levels.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    const int noise = static_cast<int>((h >> 24) & 15) - 8;
    const double fx = x * 0.05, fy = y * 0.07;
    for (int c = 0; c < samplesPerPixel(kind); ++c) {
        const double wave = 60.0 * std::sin(fx * (c + 1) + fy) + 40.0 * std::cos(fy * (c + 2) - fx * 0.5);
        // Stripes are 6 + c pixels wide and 9 rows high, so component edges drift apart: at x = 6,
        // y = 0 component 0 gets 20 and component 1 gets -20.
        const int stripes = ((x / (6 + c)) + (y / 9)) % 2 ? 20 : -20;
        // The waves reach at most 100 either way, so the sum stays between 128 - 100 - 20 - 8 = 0
        // and 128 + 100 + 20 + 7 = 255; the clamp matters once an amplitude grows.
        const int value = 128 + static_cast<int>(wave) + stripes + noise;
        samples[c] = static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
    }
}

}  // namespace slideshow
