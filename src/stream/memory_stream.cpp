/*
 * Serves a caller's memory block through the raw operations that Stream calls. A read is a peek
 * that then advances, and cursor always equals start plus offset, so the two must move together.
 */
#include "stream/memory_stream.h"

#include <cstring>

namespace slideshow {

int MemoryStream::open(const void* data, int byteCount) {
    start = cursor = static_cast<const std::uint8_t*>(data);
    size = data != nullptr && byteCount > 0 ? byteCount : 0;
    offset = 0;
    openStream(StreamReadable | StreamSeekable, 0, size);
    return 0;
}

int MemoryStream::doClose() { return 0; }

// The bytes a read of `count` can deliver; written so that a huge count cannot overflow.
int MemoryStream::available(int count) const {
    // Subtracting from size keeps the comparison in range, where offset + count could overflow.
    if (count <= 0) return 0;
    return count > size - offset ? size - offset : count;
}

int MemoryStream::rawRead(void* buffer, int count) {
    int n = rawPeek(buffer, count);
    cursor += n;
    offset += n;
    return n;
}

int MemoryStream::rawPeek(void* buffer, int count) {
    int n = buffer != nullptr ? available(count) : 0;
    if (n > 0) std::memcpy(buffer, cursor, static_cast<std::size_t>(n));
    return n;
}

int MemoryStream::rawSeek(int target) {
    // A target equal to size is valid: it stands at the end, with nothing left to read.
    if (target < 0 || target > size) target = 0;
    offset = target;
    cursor = start + target;
    return target;
}

}  // namespace slideshow
