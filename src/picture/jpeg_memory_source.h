#pragma once
// The source manager that feeds the JPEG library from bytes in memory (inside the package).

#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE declared first

#include <jpeglib.h>

namespace slideshow {

// Attaches a MemorySource over (data, length) to the decompressor. The source and its chunk
// buffer come from the decompressor's permanent pool, so they go when it is destroyed. The
// bytes are not copied as a whole and must outlive the decode.
void attachMemorySource(j_decompress_ptr cinfo, const std::uint8_t* data, std::int32_t length);

}  // namespace slideshow
