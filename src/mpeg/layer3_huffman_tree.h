#pragma once
// Huffman decoding trees of Layer III, built at start-up from the code words of the standard's
// tables (generated from the shared table data), plus an 8-bit first-level lookup per tree.

#include <cstdint>
#include <vector>

namespace slideshow {

struct Layer3HuffmanCode {
    int table;         // table number: 1..24 pair tables, 32 and 33 quadruple tables
    int value;         // 16x + y, or 8v + 4w + 2x + y
    int length;        // code length in bits
    const char* bits;  // the code word, first transmitted bit first
};
extern const Layer3HuffmanCode layer3HuffmanCodes[];
extern const int layer3HuffmanCodeCount;

// One entry per 8-bit prefix: a leaf reached within those bits (value, bits used) or the tree
// position to continue the walk from after all 8 bits.
struct HuffmanLookupEntry {
    std::int16_t value;
    std::uint8_t length;
    std::uint8_t leaf;
};
inline constexpr int huffmanLookupBits = 8;

struct HuffmanTree {
    const int* nodes = nullptr;  // preorder: leaf >= 0 holds the value; -k: 1-branch k + 1 on
    int size = 0;
    const HuffmanLookupEntry* lookup = nullptr;  // 256 entries
};

// A whole count1 quadruple from the next 10 bits (code word of at most 6 bits, then a sign
// bit for each non-zero value): the four values -1, 0 or 1 and the bits they take.
struct QuadLookupEntry {
    std::int8_t values[4];
    std::uint8_t length;
};
inline constexpr int quadLookupBits = 10;
// [table 32 or 33 - 32][the next 10 bits]; valid after initHuffmanTrees.
extern QuadLookupEntry quadLookup[2][1 << quadLookupBits];

// Trees by table number 0..33 (huffmanTreeIndex applied); valid after initHuffmanTrees.
extern HuffmanTree huffmanTrees[34];
extern const int huffmanTreeIndex[34];
extern const int huffmanLinbits[34];

void initHuffmanTrees();

// The preorder tree of one code table (0, 4, 14 and unknown tables: the single leaf 0).
// A code table with a missing branch gets a leaf 0 there, so every bit sequence ends in a leaf.
std::vector<int> buildPreorderTree(int table);

}  // namespace slideshow
