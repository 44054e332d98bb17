#pragma once
// The bit reader of the frame headers, the Layer III side information and the Layer I and II
// audio data: takes a byte buffer and a bit position in it and gives the bits there, most
// significant first, advancing the position. The buffer must have three bytes of room after
// the last bit read (the input buffer has a zero guard).

#include <cstdint>

namespace slideshow {

struct BitReader {
    const std::uint8_t* bitBase = nullptr;
    int* bitCursor = nullptr;  // the position, in bits from bitBase
};

// The n (0..25) bits at position in bytes. The four bytes from the position's byte are read
// as one big-endian word, so no bit at all is read one by one.
inline unsigned readBitsAt(const std::uint8_t* bytes, int& position, int n) {
    const std::uint8_t* q = bytes + (position >> 3);
    const std::uint32_t word = (std::uint32_t{q[0]} << 24) | (std::uint32_t{q[1]} << 16) |
                               (std::uint32_t{q[2]} << 8) | std::uint32_t{q[3]};
    const std::uint64_t aligned = static_cast<std::uint32_t>(word << (position & 7));
    position += n;
    return static_cast<unsigned>(aligned >> (32 - n));
}

inline unsigned readBits(BitReader& reader, int n) {
    return readBitsAt(reader.bitBase, *reader.bitCursor, n);
}

inline unsigned readBit(BitReader& reader) {
    const int p = *reader.bitCursor;
    *reader.bitCursor = p + 1;
    return (reader.bitBase[p >> 3] >> (7 - (p & 7))) & 1u;
}

}  // namespace slideshow
