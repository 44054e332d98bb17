#pragma once
// Builds bit strings, most significant bit first, for hand-made Layer III data.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "mpeg/layer3_huffman_tree.h"

namespace slideshow::layer3test {

class BitWriter {
public:
    void put(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) putBit((value >> i) & 1);
    }
    void putBit(int bit) {
        if (count_ % 8 == 0) bytes_.push_back(0);
        if (bit) bytes_.back() |= static_cast<std::uint8_t>(0x80 >> (count_ % 8));
        ++count_;
    }
    // The code word of value in the given Huffman table (table numbers as in the data).
    void code(int table, int value) {
        for (int i = 0; i < layer3HuffmanCodeCount; ++i) {
            const Layer3HuffmanCode& c = layer3HuffmanCodes[i];
            if (c.table == table && c.value == value) {
                for (int b = 0; b < c.length; ++b) putBit(c.bits[b] == '1');
                return;
            }
        }
        throw std::string("no such code");
    }
    int bits() const { return count_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // Copies the bytes to the start of a 4096-byte reservoir.
    void copyTo(std::uint8_t* reservoir) const {
        std::memcpy(reservoir, bytes_.data(), bytes_.size());
    }

private:
    std::vector<std::uint8_t> bytes_;
    int count_ = 0;
};

}  // namespace slideshow::layer3test
