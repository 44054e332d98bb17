#pragma once
// Huffman decoding trees of Layer III, built at start-up from the code words of the standard's
// tables (generated from the shared table data), plus a two-level decoding table per tree.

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

// One entry of a two-level decoding table. The first level is indexed by the next
// primaryBits bits: a leaf holds the value and the code length; otherwise value is the
// offset, in the same table, of a second level indexed by the next length bits, whose
// entries are all leaves (length then counts the code's whole length).
struct HuffmanLookupEntry {
    std::uint16_t value;
    std::uint8_t length;
    std::uint8_t leaf;
};
// The first level's index bits at most; trees no deeper use their depth.
inline constexpr int huffmanLookupBits = 10;

struct HuffmanTree {
    const int* nodes = nullptr;  // preorder: leaf >= 0 holds the value; -k: 1-branch k + 1 on
    int size = 0;
    const HuffmanLookupEntry* lookup = nullptr;
    int primaryBits = 0;
};

// The value of the code word at the top of bits (first bit in bit 63); used receives its
// length.
inline int decodeHuffmanCode(const HuffmanTree& tree, std::uint64_t bits, int& used) {
    HuffmanLookupEntry entry = tree.lookup[bits >> (64 - tree.primaryBits)];
    if (!entry.leaf) {
        entry = tree.lookup[entry.value + ((bits << tree.primaryBits) >> (64 - entry.length))];
    }
    used = entry.length;
    return entry.value;
}

// A whole count1 quadruple from the next 10 bits (code word of at most 6 bits, then a sign
// bit for each non-zero value): the four values -1, 0 or 1 and the bits they take.
struct QuadLookupEntry {
    std::int8_t values[4];
    std::uint8_t length;
};
inline constexpr int quadLookupBits = 10;
// [table 32 or 33 - 32][the next 10 bits]; valid after initHuffmanTrees.
extern const QuadLookupEntry (&quadLookup)[2][1 << quadLookupBits];

// Trees by table number 0..33 (huffmanTreeIndex applied); valid after initHuffmanTrees.
extern const HuffmanTree (&huffmanTrees)[34];
extern const int huffmanTreeIndex[34];
extern const int huffmanLinbits[34];

// Builds the trees and tables once (thread-safe); they stay constant afterwards.
void initHuffmanTrees();

// The preorder tree of one code table (0, 4, 14 and unknown tables: the single leaf 0).
// A code table with a missing branch gets a leaf 0 there, so every bit sequence ends in a leaf.
std::vector<int> buildPreorderTree(int table);

}  // namespace slideshow
