#pragma once
// Bit strings, most significant bit first as MPEG audio is written, for hand-made frames.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace slideshow::test {

class BitWriter {
public:
    void put(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) putBit(static_cast<int>((value >> i) & 1u));
    }
    void putBit(int bit) {
        if (count_ % 8 == 0) bytes_.push_back(0);
        if (bit) bytes_.back() |= static_cast<std::uint8_t>(0x80 >> (count_ % 8));
        ++count_;
    }
    // Pads with zero bits to the given total byte count.
    void padTo(std::size_t byteCount) {
        bytes_.resize(byteCount, 0);
        count_ = static_cast<int>(8 * byteCount);
    }
    int bits() const { return count_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // Copies the bytes to the start of a buffer that holds at least bytes().size().
    void copyTo(std::uint8_t* buffer) const { std::memcpy(buffer, bytes_.data(), bytes_.size()); }

private:
    std::vector<std::uint8_t> bytes_;
    int count_ = 0;
};

}  // namespace slideshow::test
