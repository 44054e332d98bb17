#pragma once
// Bit strings for hand-made Layer III data, with the Huffman code words of the tables.

#include <string>

#include "mpeg/layer3_huffman_tree.h"
#include "support/bit_writer.h"

namespace slideshow::layer3test {

class BitWriter : public test::BitWriter {
public:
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
};

}  // namespace slideshow::layer3test
