#include "picture/jpeg_decoder.h"

#include <csetjmp>
#include <cstring>
#include <span>
#include <utility>

#include <jerror.h>

#include "picture/exif_orientation.h"
#include "picture/jpeg_memory_source.h"
#include "picture/pixel_orientation.h"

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
    int warnings;
};

[[noreturn]] void errorExit(j_common_ptr cinfo) {
    // msg_code already holds the error's code; runDecode releases the decompressor.
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->recovery, 1);
}

// Warnings and trace messages are not shown; warnings (level -1) are counted. The library
// writes a message's code into msg_code before it calls here, and msg_code is the glue's
// error flag.
void emitMessage(j_common_ptr cinfo, int level) {
    if (level < 0) ++reinterpret_cast<ErrorManager*>(cinfo->err)->warnings;
    cinfo->err->msg_code = 0;
}

void outputMessage(j_common_ptr) {}

// Library memory beyond the pixels (the coefficient buffer of a progressive picture); the
// library reports an error when a picture would need more.
constexpr long maxLibraryMemory = 1L << 30;

enum class Stage { header, start, rows };

// Everything a decode touches lives here, outside runDecode's own frame, so its values are
// well defined after a jump back from the error routine.
struct DecodeJob {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    Stage stage;
    JpegFailure failure;  // set by the glue itself before it jumps; else taken from msg_code
    // A raw allocation, not a unique_ptr: longjmp skips destructors, so an owner on the stack
    // between setjmp and the jump would leak or be left half-moved. The recovery branch of
    // runDecode deletes it; the caller takes it over on success.
    std::uint8_t* pixels;
    std::int32_t width;
    std::int32_t height;
};

JpegColourSpace colourSpaceOf(J_COLOR_SPACE space) {
    switch (space) {
    case JCS_GRAYSCALE: return JpegColourSpace::grey;
    case JCS_YCbCr: return JpegColourSpace::ycbcr;
    case JCS_RGB: return JpegColourSpace::rgb;
    case JCS_CMYK: return JpegColourSpace::cmyk;
    case JCS_YCCK: return JpegColourSpace::ycck;
    default: return JpegColourSpace::unknown;
    }
}

JpegFailure failureOf(int code, Stage stage) {
    switch (code) {
    case JERR_NO_SOI:
    case JERR_INPUT_EMPTY: return JpegFailure::notJpeg;
    case JERR_BAD_PRECISION: return JpegFailure::twelveBitSamples;
    case JERR_COMPONENT_COUNT: return JpegFailure::unsupportedComponents;
    case JERR_OUT_OF_MEMORY: return JpegFailure::noMemory;
    case JERR_IMAGE_TOO_BIG: return JpegFailure::tooLarge;
    default: return stage == Stage::header ? JpegFailure::damagedHeader : JpegFailure::libraryError;
    }
}

void chooseSettings(jpeg_decompress_struct& cinfo) {
    // Grey stays grey; colour rows come out blue, green, red; CMYK and YCCK come out as CMYK,
    // which convertRow turns into colour.
    cinfo.out_color_space = cinfo.num_components == 1   ? JCS_GRAYSCALE
                            : cinfo.num_components == 3 ? JCS_EXT_BGR
                                                        : JCS_CMYK;
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = FALSE;
    cinfo.do_block_smoothing = FALSE;
    cinfo.quantize_colors = FALSE;
    cinfo.buffered_image = FALSE;
    cinfo.raw_data_out = FALSE;
}

// With a target at most half the stored size in both directions, the smallest of the
// library's reduced sizes (n/8, rounded up) that still covers the target; else the full size.
// Leaves the output dimensions computed.
void chooseScale(jpeg_decompress_struct& cinfo, std::int32_t targetWidth,
                 std::int32_t targetHeight) {
    jpeg_calc_output_dimensions(&cinfo);
    const std::int64_t width = cinfo.image_width, height = cinfo.image_height;
    if (targetWidth <= 0 || targetHeight <= 0 || targetWidth * std::int64_t{2} > width ||
        targetHeight * std::int64_t{2} > height) {
        return;
    }
    for (unsigned eighths = 1; eighths <= 4; ++eighths) {
        cinfo.scale_num = eighths;
        cinfo.scale_denom = 8;
        jpeg_calc_output_dimensions(&cinfo);
        if (cinfo.output_width >= JDIMENSION(targetWidth) &&
            cinfo.output_height >= JDIMENSION(targetHeight)) {
            return;
        }
    }
}

// a x b / 255, rounded, for samples a and b.
inline std::uint32_t product255(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Four samples of ink (cyan, magenta, yellow, black) to the light that the paper reflects.
// Adobe's programs store the samples inverted (255 = no ink), which an APP14 segment marks.
void convertInk(const JSAMPLE* samples, std::int32_t width, bool inverted, std::uint8_t* out) {
    const std::uint32_t flip = inverted ? 0 : 255;
    for (std::int32_t x = 0; x < width; ++x, samples += 4, out += 4) {
        const std::uint32_t k = samples[3] ^ flip;
        const std::uint32_t pixel = product255(samples[2] ^ flip, k) |
                                    product255(samples[1] ^ flip, k) << 8 |
                                    product255(samples[0] ^ flip, k) << 16;
        std::memcpy(out, &pixel, 4);
    }
}

// Each pixel is written as one 32-bit word, the fourth byte 0, which lets the compiler
// vectorise the loops.
void convertRow(const JSAMPLE* samples, int components, std::int32_t width, bool inverted,
                std::uint8_t* out) {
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
    default: convertInk(samples, width, inverted, out); break;
    }
}

bool failed(const DecodeJob& job) { return job.errors.pub.msg_code != 0; }

[[noreturn]] void fail(DecodeJob& job, JpegFailure failure) {
    job.failure = failure;
    std::longjmp(job.errors.recovery, 1);
}

void describeHeader(const jpeg_decompress_struct& cinfo, JpegDecodeResult& result) {
    result.storedWidth = static_cast<std::int32_t>(cinfo.image_width);
    result.storedHeight = static_cast<std::int32_t>(cinfo.image_height);
    result.components = cinfo.num_components;
    result.colourSpace = colourSpaceOf(cinfo.jpeg_color_space);
    result.adobeMarker = cinfo.saw_Adobe_marker != FALSE;
}

// Returns true with job.pixels, width and height set (pixels null when only the header was
// asked for), or false with job.pixels null and job.failure set. The decompressor is
// destroyed either way.
bool runDecode(DecodeJob& job, const std::uint8_t* data, std::int32_t length,
               const JpegDecodeOptions& options, JpegDecodeResult& result) {
    jpeg_decompress_struct& cinfo = job.cinfo;
    cinfo.err = jpeg_std_error(&job.errors.pub);
    job.errors.pub.error_exit = errorExit;
    job.errors.pub.emit_message = emitMessage;
    job.errors.pub.output_message = outputMessage;

    if (setjmp(job.errors.recovery) != 0) {
        delete[] job.pixels;
        job.pixels = nullptr;
        if (job.failure == JpegFailure::none) {
            job.failure = failureOf(job.errors.pub.msg_code, job.stage);
        }
        result.warnings = job.errors.warnings;
        result.truncated = memorySourceRanOut(&cinfo);
        jpeg_abort_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }

    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = maxLibraryMemory;
    job.errors.pub.msg_code = 0;
    attachMemorySource(&cinfo, data, length);
    jpeg_read_header(&cinfo, TRUE);
    describeHeader(cinfo, result);
    if (cinfo.num_components == 2 || cinfo.num_components > 4) {
        fail(job, JpegFailure::unsupportedComponents);
    }
    if (!options.limitDecodedSize &&
        std::int64_t{cinfo.image_width} * cinfo.image_height > maxPixelCount) {
        fail(job, JpegFailure::tooLarge);
    }
    if (options.headerOnly) {
        jpeg_destroy_decompress(&cinfo);
        return true;
    }

    chooseSettings(cinfo);
    const bool swap = orientationSwapsSides(result.orientation);
    chooseScale(cinfo, swap ? options.targetHeight : options.targetWidth,
                swap ? options.targetWidth : options.targetHeight);
    result.scaleEighths = cinfo.scale_denom == 8 ? static_cast<int>(cinfo.scale_num) : 8;
    if (std::int64_t{cinfo.output_width} * cinfo.output_height > maxPixelCount) {
        fail(job, JpegFailure::tooLarge);
    }
    const auto width = static_cast<std::int32_t>(cinfo.output_width);
    const auto height = static_cast<std::int32_t>(cinfo.output_height);
    const int components = cinfo.output_components;
    const bool inverted = cinfo.saw_Adobe_marker != FALSE;
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                cinfo.output_width * components, 1);
    if (failed(job)) std::longjmp(job.errors.recovery, 1);

    job.pixels = allocatePixels(width, height).release();
    if (job.pixels == nullptr) fail(job, JpegFailure::noMemory);

    job.stage = Stage::start;
    jpeg_start_decompress(&cinfo);
    if (failed(job)) std::longjmp(job.errors.recovery, 1);

    job.stage = Stage::rows;
    const std::size_t stride = static_cast<std::size_t>(width) * bytesPerPixel;
    while (cinfo.output_scanline < cinfo.output_height) {
        std::uint8_t* out = job.pixels + cinfo.output_scanline * stride;
        jpeg_read_scanlines(&cinfo, row, 1);
        if (failed(job)) std::longjmp(job.errors.recovery, 1);
        convertRow(row[0], components, width, inverted, out);
    }

    jpeg_finish_decompress(&cinfo);
    result.warnings = job.errors.warnings;
    result.truncated = memorySourceRanOut(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    job.width = width;
    job.height = height;
    return true;
}

}  // namespace

JpegDecodeResult decodeJpeg(const std::uint8_t* data, std::int32_t length,
                            const JpegDecodeOptions& options) {
    JpegDecodeResult result;
    if (data != nullptr && length > 0) {
        result.orientation = readExifOrientation({data, static_cast<std::size_t>(length)});
    }
    DecodeJob job{};
    if (!runDecode(job, data, length, options, result)) {
        result.failure = job.failure;
        return result;
    }
    if (options.headerOnly) {
        const bool swap = orientationSwapsSides(result.orientation);
        result.width = swap ? result.storedHeight : result.storedWidth;
        result.height = swap ? result.storedWidth : result.storedHeight;
        return result;
    }
    PixelBuffer pixels(job.pixels);
    std::int32_t width = job.width, height = job.height;
    if (!applyOrientation(pixels, width, height, result.orientation)) {
        result.failure = JpegFailure::noMemory;
        return result;
    }
    result.pixels = std::move(pixels);
    result.width = width;
    result.height = height;
    return result;
}

PixelBuffer decodeJpegToPixels(const std::uint8_t* data, std::int32_t length, std::int32_t& width,
                               std::int32_t& height) {
    JpegDecodeResult result = decodeJpeg(data, length);
    width = result.width;
    height = result.height;
    if (!result.pixels) width = height = 0;
    return std::move(result.pixels);
}

}  // namespace slideshow
