/*
 * Feeds libjpeg from a byte array by copying it piece by piece into a chunk buffer that the
 * library reads from. attachMemorySource installs the callbacks and resets the state; from then on
 * the library drives the code, calling fillInputBuffer each time the chunk is used up. Running off
 * the end of the array sets ranOut, which stays set until the next start or attach, so ask
 * memorySourceRanOut after decoding and before reusing the decompressor.
 */
#include "picture/jpeg_memory_source.h"

#include <cstring>

#include <jerror.h>

namespace slideshow {

namespace {

constexpr std::int32_t chunkSize = 4096;

// The library's source manager first, so that a pointer to it is a pointer to the whole.
struct MemorySource {
    jpeg_source_mgr pub;
    const std::uint8_t* data;
    std::int32_t dataLength;
    std::int32_t position;
    JOCTET* chunk;
    boolean startOfFile;
    boolean ranOut;
};

MemorySource* sourceOf(j_decompress_ptr cinfo) {
    return reinterpret_cast<MemorySource*>(cinfo->src);
}

void initSource(j_decompress_ptr cinfo) {
    MemorySource* src = sourceOf(cinfo);
    src->position = 0;
    src->startOfFile = TRUE;
    src->ranOut = FALSE;
}

// position counts the bytes already copied out, so 10000 bytes arrive as chunks of 4096, 4096 and
// 1808.
boolean fillInputBuffer(j_decompress_ptr cinfo) {
    MemorySource* src = sourceOf(cinfo);
    if (src->position < src->dataLength) {
        std::int32_t n = src->dataLength - src->position;
        if (n > chunkSize) n = chunkSize;
        std::memcpy(src->chunk, src->data + src->position, static_cast<std::size_t>(n));
        src->position += n;
        src->startOfFile = FALSE;
        src->pub.next_input_byte = src->chunk;
        src->pub.bytes_in_buffer = static_cast<std::size_t>(n);
        return TRUE;
    }
    // No chunk has been delivered yet, so the input is empty: that is an error, not a picture cut
    // short.
    if (src->startOfFile) {
        ERREXIT(cinfo, JERR_INPUT_EMPTY);  // does not return
        return FALSE;
    }
    // Past the end: an end-of-image marker, every time, so that a picture cut short ends as
    // if its data stopped here and the library fills in the rest.
    src->ranOut = TRUE;
    src->chunk[0] = 0xFF;
    src->chunk[1] = JPEG_EOI;
    src->pub.next_input_byte = src->chunk;
    src->pub.bytes_in_buffer = 2;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    MemorySource* src = sourceOf(cinfo);
    // Skipping 5000 bytes with 1000 left drops those, loads 4096 and moves 4000 into them. Past
    // the end each refill still yields two bytes, so the loop ends.
    while (static_cast<unsigned long>(count) > src->pub.bytes_in_buffer) {
        count -= static_cast<long>(src->pub.bytes_in_buffer);
        fillInputBuffer(cinfo);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void termSource(j_decompress_ptr) {}

}  // namespace

void attachMemorySource(j_decompress_ptr cinfo, const std::uint8_t* data, std::int32_t length) {
    // The permanent pool lives as long as the decompressor, so a second attach reuses the struct
    // and chunk instead of allocating again.
    if (cinfo->src == nullptr) {
        auto* src = static_cast<MemorySource*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(MemorySource)));
        src->chunk = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, chunkSize));
        cinfo->src = &src->pub;
    }
    MemorySource* src = sourceOf(cinfo);
    src->pub.init_source = initSource;
    src->pub.fill_input_buffer = fillInputBuffer;
    src->pub.skip_input_data = skipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = termSource;
    // An empty buffer makes the library call fillInputBuffer before its first read.
    src->pub.next_input_byte = nullptr;
    src->pub.bytes_in_buffer = 0;
    src->data = data;
    src->dataLength = length;
    src->position = 0;
    src->startOfFile = TRUE;
    src->ranOut = FALSE;
}

bool memorySourceRanOut(j_decompress_ptr cinfo) {
    return cinfo->src != nullptr && sourceOf(cinfo)->ranOut != FALSE;
}

}  // namespace slideshow
