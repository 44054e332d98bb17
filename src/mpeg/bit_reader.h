#pragma once
// The bit reader: takes a byte buffer and a bit position in it and gives the bits there, most
// significant first, advancing the position. The buffer must have three bytes of room after
// the last bit read (the input and the reservoir have zero guards).

#include <cstdint>

namespace slideshow {

struct BitReader {
    const std::uint8_t* bitBase = nullptr;
    int* bitCursor = nullptr;  // the position, in bits from bitBase
};

// The n (0..17) bits at the position. The four bytes from the position's byte are read as
// one big-endian word, so no bit at all is read one by one.
inline unsigned readBits(BitReader& reader, int n) {
    if (n == 0) {
        return 0;
    }
    const int p = *reader.bitCursor;
    const std::uint8_t* q = reader.bitBase + (p >> 3);
    const std::uint32_t word = (std::uint32_t{q[0]} << 24) | (std::uint32_t{q[1]} << 16) |
                               (std::uint32_t{q[2]} << 8) | std::uint32_t{q[3]};
    *reader.bitCursor = p + n;
    return static_cast<unsigned>((word << (p & 7)) >> (32 - n));
}

inline unsigned readBit(BitReader& reader) {
    const int p = *reader.bitCursor;
    *reader.bitCursor = p + 1;
    return (reader.bitBase[p >> 3] >> (7 - (p & 7))) & 1u;
}

}  // namespace slideshow
