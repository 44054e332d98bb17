/*
 * Turns raw pixel rows into a JPEG in memory. Each encode function makes a Compressor, fills in
 * its settings through info() and ends with run(), which feeds the rows and copies the result out.
 * The settings have to be complete before run(), and their order matters because some libjpeg
 * calls overwrite what earlier ones chose.
 */
#include "jpeg_encoder.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace slideshow {

namespace {

// Owns one libjpeg compressor writing into a malloc'd buffer. The library's own error
// handler ends the generator with its message, which fails the build as it should.
class Compressor {
public:
    Compressor() {
        // The error handler has to be in place first, since jpeg_create_compress already reports
        // failures through it.
        info_.err = jpeg_std_error(&errors_);
        jpeg_create_compress(&info_);
        jpeg_mem_dest(&info_, &buffer_, &size_);
    }
    // A copy would free buffer_ twice, and its info_ would still point into the other object's
    // members.
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
    ~Compressor() {
        jpeg_destroy_compress(&info_);
        // jpeg_destroy_compress leaves the destination buffer alone; freeing it is the caller's
        // job.
        std::free(buffer_);
    }

    jpeg_compress_struct& info() { return info_; }

    // pixels must hold image_height rows of stride bytes, as the size is not checked here.
    std::vector<std::uint8_t> run(const std::vector<std::uint8_t>& pixels) {
        jpeg_start_compress(&info_, TRUE);
        const std::size_t stride =
            static_cast<std::size_t>(info_.image_width) * info_.input_components;
        while (info_.next_scanline < info_.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + info_.next_scanline * stride);
            // Advances next_scanline, which both ends the loop and selects the next row.
            jpeg_write_scanlines(&info_, &row, 1);
        }
        // buffer_ and size_ describe the whole picture only once this has flushed the output.
        jpeg_finish_compress(&info_);
        return std::vector<std::uint8_t>(buffer_, buffer_ + size_);
    }

private:
    jpeg_compress_struct info_{};
    jpeg_error_mgr errors_{};
    unsigned char* buffer_ = nullptr;
    unsigned long size_ = 0;
};

}  // namespace

std::vector<std::uint8_t> encodeGreyBaseline(const std::vector<std::uint8_t>& pixels, int width,
                                             int height, int quality) {
    Compressor compressor;
    jpeg_compress_struct& info = compressor.info();
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    // Reads in_color_space, so that comes before; it also resets the quality, so that comes after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    return compressor.run(pixels);
}

std::vector<std::uint8_t> encodeColourProgressive(const std::vector<std::uint8_t>& pixels,
                                                  int width, int height, int quality) {
    Compressor compressor;
    jpeg_compress_struct& info = compressor.info();
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, JCS_YCbCr);
    // Follows jpeg_set_colorspace, which resets the factors. Luma at 2 and chroma at 1 make an 800
    // x 600 picture carry 400 x 300 chroma planes.
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 2;
    info.comp_info[1].h_samp_factor = 1;
    info.comp_info[1].v_samp_factor = 1;
    info.comp_info[2].h_samp_factor = 1;
    info.comp_info[2].v_samp_factor = 1;
    jpeg_set_quality(&info, quality, TRUE);
    // The scan script depends on the colour space and component count, so both are settled by now.
    jpeg_simple_progression(&info);
    return compressor.run(pixels);
}

}  // namespace slideshow
