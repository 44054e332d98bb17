#include "picture/jpeg_decoder.h"

#include <csetjmp>
#include <cstring>

#include "picture/jpeg_memory_source.h"

#ifndef JCS_EXTENSIONS
#error "the JPEG library must be libjpeg-turbo: rows are asked for in blue, green, red order"
#endif

namespace slideshow {

namespace {

// The library's error routine must not return, so a fatal error jumps back to runDecode.
// Nothing between runDecode and the library's frames has a destructor to skip.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf recovery;
};

[[noreturn]] void errorExit(j_common_ptr cinfo) {
    // msg_code already holds the error's code; runDecode releases the decompressor.
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->recovery, 1);
}

// Warnings and trace messages are neither shown nor recorded: the library writes their code
// into msg_code before it calls here, and msg_code is the glue's error flag.
void emitMessage(j_common_ptr cinfo, int) { cinfo->err->msg_code = 0; }

void outputMessage(j_common_ptr) {}

// Library memory beyond the pixels (the coefficient buffer of a progressive picture); the
// library reports an error when a picture would need more.
constexpr long maxLibraryMemory = 1L << 30;

// Everything a decode touches lives here, outside runDecode's own frame, so its values are
// well defined after a jump back from the error routine.
struct DecodeJob {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    std::uint8_t* pixels;
    std::int32_t width;
    std::int32_t height;
};

void chooseSettings(jpeg_decompress_struct& cinfo) {
    // The default output colour space stays (grey, RGB, CMYK or the components unchanged);
    // only its order changes so that colour rows come out blue, green, red.
    if (cinfo.out_color_space == JCS_RGB) cinfo.out_color_space = JCS_EXT_BGR;
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = FALSE;
    cinfo.do_block_smoothing = FALSE;
    cinfo.quantize_colors = FALSE;
    cinfo.buffered_image = FALSE;
    cinfo.raw_data_out = FALSE;
}

// Each pixel is written as one 32-bit word, the fourth byte 0, which lets the compiler
// vectorise the loops; byte 3 carries nothing for one- and three-sample pictures.
void convertRow(const JSAMPLE* samples, int components, std::int32_t width, std::uint8_t* out) {
    switch (components) {
    case 3:
        for (std::int32_t x = 0; x < width; ++x, samples += 3, out += 4) {
            const std::uint32_t pixel = std::uint32_t{samples[0]} | std::uint32_t{samples[1]} << 8 |
                                        std::uint32_t{samples[2]} << 16;
            std::memcpy(out, &pixel, 4);
        }
        break;
    case 1:
        for (std::int32_t x = 0; x < width; ++x, out += 4) {
            const std::uint32_t pixel = std::uint32_t{samples[x]} * 0x010101u;
            std::memcpy(out, &pixel, 4);
        }
        break;
    case 4:
        std::memcpy(out, samples, static_cast<std::size_t>(width) * 4);
        break;
    default:
        // Two or more than four components have no display form: such rows stay black.
        std::memset(out, 0, static_cast<std::size_t>(width) * bytesPerPixel);
        break;
    }
}

bool failed(const DecodeJob& job) { return job.errors.pub.msg_code != 0; }

// Returns true with job.pixels, width and height set, or false with job.pixels null. The
// decompressor is destroyed either way.
bool runDecode(DecodeJob& job, const std::uint8_t* data, std::int32_t length) {
    jpeg_decompress_struct& cinfo = job.cinfo;
    cinfo.err = jpeg_std_error(&job.errors.pub);
    job.errors.pub.error_exit = errorExit;
    job.errors.pub.emit_message = emitMessage;
    job.errors.pub.output_message = outputMessage;

    if (setjmp(job.errors.recovery) != 0) {
        delete[] job.pixels;
        job.pixels = nullptr;
        jpeg_abort_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }

    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = maxLibraryMemory;
    job.errors.pub.msg_code = 0;
    attachMemorySource(&cinfo, data, length);
    jpeg_read_header(&cinfo, TRUE);
    chooseSettings(cinfo);
    jpeg_calc_output_dimensions(&cinfo);
    const auto width = static_cast<std::int32_t>(cinfo.image_width);
    const auto height = static_cast<std::int32_t>(cinfo.image_height);
    const int components = cinfo.output_components;
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                cinfo.output_width * components, 1);
    if (failed(job)) std::longjmp(job.errors.recovery, 1);

    job.pixels = allocatePixels(width, height).release();
    if (job.pixels == nullptr) std::longjmp(job.errors.recovery, 1);

    jpeg_start_decompress(&cinfo);
    if (failed(job)) std::longjmp(job.errors.recovery, 1);

    const std::size_t stride = static_cast<std::size_t>(width) * bytesPerPixel;
    while (cinfo.output_scanline < cinfo.output_height) {
        std::uint8_t* out = job.pixels + cinfo.output_scanline * stride;
        jpeg_read_scanlines(&cinfo, row, 1);
        if (failed(job)) std::longjmp(job.errors.recovery, 1);
        convertRow(row[0], components, width, out);
    }

    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    job.width = width;
    job.height = height;
    return true;
}

}  // namespace

PixelBuffer decodeJpegToPixels(const std::uint8_t* data, std::int32_t length, std::int32_t& width,
                               std::int32_t& height) {
    DecodeJob job{};
    const bool decoded = runDecode(job, data, length);
    width = decoded ? job.width : 0;
    height = decoded ? job.height : 0;
    return PixelBuffer(decoded ? job.pixels : nullptr);
}

}  // namespace slideshow
