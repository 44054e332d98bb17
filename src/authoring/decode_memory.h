#pragma once
// About how much memory decoding a picture takes, from its header: the pixels at the size it
// is decoded to and, for a progressive picture, the library's buffer of all its coefficients.

#include <cstdint>
#include <span>

#include "picture/jpeg_decoder.h"

namespace slideshow {

// header: the header-only decode of jpeg; decodedWidth x decodedHeight: the pixels it is
// decoded to (at its stored size or reduced).
std::uint64_t decodeMemory(std::span<const std::uint8_t> jpeg, const JpegDecodeResult& header,
                           std::int64_t decodedWidth, std::int64_t decodedHeight);

// Whether the picture's frame is progressive (or otherwise needs all its coefficients kept).
bool isMultiScanJpeg(std::span<const std::uint8_t> jpeg);

}  // namespace slideshow
