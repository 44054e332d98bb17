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
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
    ~Compressor() {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
    std::vector<std::uint8_t> bytes() const { return {buffer, buffer + size}; }
};

J_COLOR_SPACE inputSpace(JpegKind kind) {
    switch (kind) {
    case JpegKind::Grey: return JCS_GRAYSCALE;
    case JpegKind::Colour: return JCS_RGB;
    case JpegKind::Cmyk: return JCS_CMYK;
    case JpegKind::TwoComponent: return JCS_UNKNOWN;
    }
    return JCS_UNKNOWN;
}

}  // namespace

int samplesPerPixel(JpegKind kind) {
    switch (kind) {
    case JpegKind::Grey: return 1;
    case JpegKind::Colour: return 3;
    case JpegKind::Cmyk: return 4;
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
    if (description.kind == JpegKind::Cmyk) jpeg_set_colorspace(&c.cinfo, JCS_CMYK);
    jpeg_set_quality(&c.cinfo, description.quality, TRUE);
    if (description.progressive) jpeg_simple_progression(&c.cinfo);
    jpeg_start_compress(&c.cinfo, TRUE);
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

std::vector<std::uint8_t> encodeTablesOnly() {
    Compressor c;
    c.cinfo.image_width = 8;
    c.cinfo.image_height = 8;
    c.cinfo.input_components = 3;
    c.cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c.cinfo);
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
        const int stripes = ((x / (6 + c)) + (y / 9)) % 2 ? 20 : -20;
        const int value = 128 + static_cast<int>(wave) + stripes + noise;
        samples[c] = static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
    }
}

}  // namespace slideshow
