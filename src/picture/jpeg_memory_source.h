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

// True once the library asked for more than the bytes hold and got the end-of-image marker
// that stands in for the rest: the picture was cut short.
bool memorySourceRanOut(j_decompress_ptr cinfo);

}  // namespace slideshow
