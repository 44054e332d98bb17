#pragma once
// A readable, seekable stream over a block of memory it does not own. The block must outlive
// every read.

#include <cstdint>

#include "stream/stream.h"

namespace slideshow {

class MemoryStream : public Stream {
public:
    // Serves the `byteCount` bytes at `data`; may be called again for another block. A null
    // block or a negative count serves nothing. Always returns 0.
    int open(const void* data, int byteCount);

protected:
    int doClose() override;
    int rawRead(void* buffer, int count) override;
    int rawPeek(void* buffer, int count) override;
    // A target past the end (or before the start) rewinds to the start.
    int rawSeek(int target) override;

private:
    int available(int count) const;

    int size = 0;                            // bytes in the block
    const std::uint8_t* cursor = nullptr;    // next byte to deliver
    int offset = 0;                          // bytes already consumed
    const std::uint8_t* start = nullptr;     // first byte of the block
};

}  // namespace slideshow
