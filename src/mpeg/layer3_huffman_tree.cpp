#include "mpeg/layer3_huffman_tree.h"

#include <memory>

namespace slideshow {

// The table whose code words a table number uses; 0 is the tree of one leaf holding 0.
const int huffmanTreeIndex[34] = {0,  1,  2,  3,  0,  5,  6,  7,  8,  9,  10, 11,
                                  12, 13, 0,  15, 16, 16, 16, 16, 16, 16, 16, 16,
                                  24, 24, 24, 24, 24, 24, 24, 24, 32, 33};
const int huffmanLinbits[34] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                2, 3, 4, 6, 8, 10, 13, 4, 5, 6, 7, 8, 9, 11, 13, 0, 0};

HuffmanTree huffmanTrees[34];
QuadLookupEntry quadLookup[2][1 << quadLookupBits];

namespace {

struct TrieNode {
    int value = 0;
    std::unique_ptr<TrieNode> child[2];
};

void writePreorder(const TrieNode* node, std::vector<int>& out) {
    if (node == nullptr) {
        out.push_back(0);
        return;
    }
    if (!node->child[0] && !node->child[1]) {
        out.push_back(node->value);
        return;
    }
    const std::size_t at = out.size();
    out.push_back(0);
    writePreorder(node->child[0].get(), out);
    out[at] = -static_cast<int>(out.size() - at - 1);
    writePreorder(node->child[1].get(), out);
}

// Distinct trees: tables 0 (one leaf), 1-3, 5-13, 15, 16, 24, 32, 33.
constexpr int distinctTables[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 24, 32, 33};
constexpr int distinctCount = sizeof(distinctTables) / sizeof(distinctTables[0]);

std::vector<int> treeStore[distinctCount];
HuffmanLookupEntry lookupStore[distinctCount][1 << huffmanLookupBits];

void buildLookup(const std::vector<int>& tree, HuffmanLookupEntry* lookup) {
    for (int prefix = 0; prefix < (1 << huffmanLookupBits); ++prefix) {
        int p = 0, used = 0;
        HuffmanLookupEntry entry{0, huffmanLookupBits, 0};
        for (;;) {
            const int v = tree[p++];
            if (v >= 0) {
                entry = {static_cast<std::int16_t>(v), static_cast<std::uint8_t>(used), 1};
                break;
            }
            if (used == huffmanLookupBits) {
                entry = {static_cast<std::int16_t>(p - 1), huffmanLookupBits, 0};
                break;
            }
            if ((prefix >> (huffmanLookupBits - 1 - used)) & 1) p += -v;
            ++used;
        }
        lookup[prefix] = entry;
    }
}

// The quadruple tree walked bit by bit, then the sign bits, for every 10-bit prefix.
void buildQuadLookup(const std::vector<int>& tree, QuadLookupEntry* lookup) {
    for (int prefix = 0; prefix < (1 << quadLookupBits); ++prefix) {
        int p = 0, used = 0, v;
        const auto bit = [&](int at) { return (prefix >> (quadLookupBits - 1 - at)) & 1; };
        while ((v = tree[p++]) < 0)
            if (bit(used++)) p += -v;
        QuadLookupEntry entry{};
        for (int i = 0; i < 4; ++i) {
            if (!((v >> (3 - i)) & 1)) continue;
            entry.values[i] = static_cast<std::int8_t>(bit(used++) ? -1 : 1);
        }
        entry.length = static_cast<std::uint8_t>(used);
        lookup[prefix] = entry;
    }
}

}  // namespace

std::vector<int> buildPreorderTree(int table) {
    TrieNode root;
    bool any = false;
    for (int i = 0; i < layer3HuffmanCodeCount; ++i) {
        const Layer3HuffmanCode& code = layer3HuffmanCodes[i];
        if (code.table != table) continue;
        TrieNode* node = &root;
        for (int b = 0; b < code.length; ++b) {
            const int bit = code.bits[b] == '1' ? 1 : 0;
            if (!node->child[bit]) node->child[bit] = std::make_unique<TrieNode>();
            node = node->child[bit].get();
        }
        node->value = code.value;
        any = true;
    }
    std::vector<int> out;
    if (!any) {
        out.push_back(0);
        return out;
    }
    writePreorder(&root, out);
    return out;
}

void initHuffmanTrees() {
    // The trees are constant: built once, then only re-pointed.
    static const bool built = [] {
        for (int i = 0; i < distinctCount; ++i) {
            treeStore[i] = buildPreorderTree(distinctTables[i]);
            buildLookup(treeStore[i], lookupStore[i]);
            if (distinctTables[i] >= 32)
                buildQuadLookup(treeStore[i], quadLookup[distinctTables[i] - 32]);
        }
        return true;
    }();
    (void)built;
    for (int t = 0; t < 34; ++t) {
        int slot = 0;
        while (distinctTables[slot] != huffmanTreeIndex[t]) ++slot;
        huffmanTrees[t] = {treeStore[slot].data(), static_cast<int>(treeStore[slot].size()),
                           lookupStore[slot]};
    }
}

}  // namespace slideshow
