// Bit access of a Stream.
//
// Bit order 0 fills a byte from its most significant bit down and takes a value's bits from
// the highest of the n down (the MPEG bitstream order); bit order 1 fills a byte from its
// least significant bit up and takes a value's bits from the lowest up.
#include <cstdint>

#include "stream/stream.h"

namespace slideshow {

namespace {

constexpr int maxBitsPerCall = 32;

std::uint64_t lowBits(unsigned value, int count) {
    return count >= 32 ? value : value & ((1u << count) - 1u);
}

}  // namespace

int Stream::readByte() {
    std::uint8_t byte = 0;
    return read(&byte, 1) == 1 ? byte : -1;
}

int Stream::skipBits(int count) {
    if (flags & StreamSeekable) {
        // The position stays on the byte that holds the next bit; a negative count goes back.
        long long bits = static_cast<long long>(readBitOffset) + count;
        readBitOffset = static_cast<int>(bits & 7);
        skip(static_cast<int>(bits >> 3));
        return position;
    }
    // A non-seekable stream cannot go back. With no bits used, the current byte has not been
    // fetched yet; otherwise it is in readPartialByte.
    if (count <= 0) return position;
    long long bits = static_cast<long long>(readBitOffset) + count;
    long long bytes = bits / 8 + (readBitOffset == 0 ? 1 : 0);
    readBitOffset = static_cast<int>(bits % 8);
    if (bytes > 0) {
        read(nullptr, static_cast<int>(bytes - 1));
        if (readBitOffset != 0) {
            int byte = readByte();
            readPartialByte = byte < 0 ? 0 : byte;
        }
    }
    return position;
}

int Stream::alignToByte() { return skipBits((8 - readBitOffset) % 8); }

int Stream::flushBits() {
    if (flags & StreamSeekable) {
        if (readBitOffset == 0) return 1;
        skip(1);
        readBitOffset = 0;
        return 1;
    }
    if (writeBitCount == 0) return 1;
    return writeBits(static_cast<unsigned>(padBits), 8 - writeBitCount);
}

int Stream::writeBits(unsigned value, int count) {
    if (!(flags & StreamWritable) || count < 0 || count > maxBitsPerCall) return 0;
    if (count == 0) return 1;
    const std::uint64_t bits = lowBits(value, count);

    if (!(flags & StreamSeekable)) {
        // Waiting bits and new ones in one accumulator of at most 7 + 32 bits.
        int total = writeBitCount + count;
        std::uint64_t acc;
        std::uint8_t out[5];
        int done = 0;
        if (writeBitOrder == 0) {
            acc = (static_cast<std::uint64_t>(writePartialBits) << count) | bits;
            for (; total >= 8; total -= 8) out[done++] = static_cast<std::uint8_t>(acc >> (total - 8));
            acc &= (std::uint64_t{1} << total) - 1;
        } else {
            acc = static_cast<std::uint64_t>(writePartialBits) | (bits << writeBitCount);
            for (; total >= 8; total -= 8, acc >>= 8) out[done++] = static_cast<std::uint8_t>(acc);
        }
        writeBitCount = total;
        writePartialBits = static_cast<int>(acc);
        return done == 0 || write(out, done) == done ? 1 : 0;
    }

    // Seekable: read the bytes the bits touch (missing ones read as the pad byte), merge the
    // bits in at readBitOffset and write the bytes back.
    const int offset = readBitOffset;
    const int touched = (offset + count + 7) / 8;
    const std::uint8_t pad = static_cast<std::uint8_t>(padBits);
    std::uint8_t bytes[5] = {pad, pad, pad, pad, pad};
    const int savedFill = fillByte;
    const int savedEnd = endFlag;
    fillByte = pad;
    peek(bytes, touched);
    fillByte = savedFill;
    endFlag = savedEnd;  // running out of bytes to merge into is not a short read
    for (int j = 0; j < count; ++j) {
        const int at = offset + j;
        const bool one = readBitOrder == 0 ? (bits >> (count - 1 - j)) & 1 : (bits >> j) & 1;
        const int shift = readBitOrder == 0 ? 7 - (at & 7) : (at & 7);
        const auto mask = static_cast<std::uint8_t>(1u << shift);
        bytes[at >> 3] = static_cast<std::uint8_t>(one ? bytes[at >> 3] | mask : bytes[at >> 3] & ~mask);
    }
    const bool complete = write(bytes, touched) == touched;
    readBitOffset = (offset + count) % 8;
    if (complete && readBitOffset != 0) skip(-1);
    return complete ? 1 : 0;
}

}  // namespace slideshow
