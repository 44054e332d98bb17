#pragma once
// Fast most-significant-bit-first reader over the 4096-byte Layer III bit reservoir. Reads
// never leave the buffer: bytes past its end read as zero.

#include <bit>
#include <cstdint>
#include <cstring>

namespace slideshow {

class ReservoirReader {
public:
    static constexpr int bufferBytes = 4096;

    ReservoirReader(const std::uint8_t* buffer, int bitPos) : buffer_(buffer), pos_(bitPos) {}

    int position() const { return pos_; }

    // At least 57 bits starting at the position, first bit in bit 63.
    std::uint64_t peek() const {
        const int byte = pos_ >> 3;
        std::uint64_t word = 0;
        if (byte >= 0 && byte + 8 <= bufferBytes) {
            std::memcpy(&word, buffer_ + byte, 8);
            if constexpr (std::endian::native == std::endian::little)
                word = __builtin_bswap64(word);
        } else {
            for (int i = 0; i < 8; ++i) {
                const int at = byte + i;
                word = (word << 8) | (at >= 0 && at < bufferBytes ? buffer_[at] : 0u);
            }
        }
        return word << (pos_ & 7);
    }

    void skip(int n) { pos_ += n; }

    // n: 0..32.
    std::uint32_t read(int n) {
        if (n == 0) return 0;
        const std::uint32_t v = static_cast<std::uint32_t>(peek() >> (64 - n));
        pos_ += n;
        return v;
    }

private:
    const std::uint8_t* buffer_;
    int pos_;
};

}  // namespace slideshow
