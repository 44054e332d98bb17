/*
 * Turns the list of code words into the tables that the decoder indexes with its next bits. For a
 * distinct table, the words go into a binary trie, the trie is flattened into an array of ints,
 * and that array is walked for each bit prefix to fill the lookup entries. Tables 32 and 33 also
 * get a direct table of whole quadruples. The results stay in file-level storage that other code
 * sees through const references, so initHuffmanTrees must have run before a tree is used: until
 * then the lookup pointers are null.
 */
#include "mpeg/layer3_huffman_tree.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace slideshow {

// The table whose code words a table number uses; 0 is the tree of one leaf holding 0.
const int huffmanTreeIndex[34] = {0,  1,  2,  3,  0,  5,  6,  7,  8,  9,  10, 11,
                                  12, 13, 0,  15, 16, 16, 16, 16, 16, 16, 16, 16,
                                  24, 24, 24, 24, 24, 24, 24, 24, 32, 33};
// Tables 16 to 23 share one tree and 24 to 31 another; within each group only these extra bit
// counts differ.
const int huffmanLinbits[34] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                2, 3, 4, 6, 8, 10, 13, 4, 5, 6, 7, 8, 9, 11, 13, 0, 0};

namespace {

HuffmanTree treeSlots[34];
QuadLookupEntry quadStore[2][1 << quadLookupBits];

}  // namespace

const HuffmanTree (&huffmanTrees)[34] = treeSlots;
const QuadLookupEntry (&quadLookup)[2][1 << quadLookupBits] = quadStore;

namespace {

struct TrieNode {
    int value = 0;
    std::unique_ptr<TrieNode> child[2];
};

// The 0-branch directly follows its parent, so only the jump to the 1-branch is stored. A node
// with leaves a and b becomes -1, a, b.
void writePreorder(const TrieNode* node, std::vector<int>& out) {
    if (node == nullptr) {
        out.push_back(0);
        return;
    }
    if (!node->child[0] && !node->child[1]) {
        out.push_back(node->value);
        return;
    }
    // An index, not a pointer, because the recursion may reallocate out.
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
std::vector<HuffmanLookupEntry> lookupStore[distinctCount];

// The depth of the subtree at node p: 0 for a leaf.
int treeDepth(const std::vector<int>& tree, int p) {
    const int v = tree[p];
    if (v >= 0) return 0;
    return 1 + std::max(treeDepth(tree, p + 1), treeDepth(tree, p + 1 + -v));
}

// Walks at most n bits of prefix (most significant first) from node p. Returns true with the
// leaf's value and depth in value and used, or false with the node reached after n bits in p.
bool walkBits(const std::vector<int>& tree, int& p, unsigned prefix, int n, int& value,
              int& used) {
    // The leaf test comes before the count test, so a code of exactly n bits is still found.
    for (used = 0;; ++used) {
        const int v = tree[p];
        if (v >= 0) {
            value = v;
            return true;
        }
        if (used == n) return false;
        p += 1 + (((prefix >> (n - 1 - used)) & 1) ? -v : 0);
    }
}

// The two-level table of one tree; returns its first level's index bits.
int buildLookup(const std::vector<int>& tree, std::vector<HuffmanLookupEntry>& lookup) {
    // At least 1, since a one-leaf tree has depth 0 and decodeHuffmanCode would then shift by 64,
    // which is undefined.
    const int primary = std::clamp(treeDepth(tree, 0), 1, huffmanLookupBits);
    lookup.assign(std::size_t{1} << primary, HuffmanLookupEntry{});
    // A short code fills every prefix that begins with it: with 10 index bits, a 3-bit code takes
    // 128 entries.
    for (unsigned prefix = 0; prefix < (1u << primary); ++prefix) {
        int p = 0, value = 0, used = 0;
        if (walkBits(tree, p, prefix, primary, value, used)) {
            lookup[prefix] = {static_cast<std::uint16_t>(value), static_cast<std::uint8_t>(used),
                              1};
            continue;
        }
        const int node = p;
        const int rest = treeDepth(tree, node);
        // Must be stored before the second level is appended, while size() is still that level's
        // offset.
        lookup[prefix] = {static_cast<std::uint16_t>(lookup.size()),
                          static_cast<std::uint8_t>(rest), 0};
        for (unsigned suffix = 0; suffix < (1u << rest); ++suffix) {
            int q = node;
            // Cannot run out of bits, because rest is the depth of this subtree.
            walkBits(tree, q, suffix, rest, value, used);
            lookup.push_back({static_cast<std::uint16_t>(value),
                              static_cast<std::uint8_t>(primary + used), 1});
        }
    }
    return primary;
}

// The quadruple tree walked bit by bit, then the sign bits, for every 10-bit prefix.
void buildQuadLookup(const std::vector<int>& tree, QuadLookupEntry* lookup) {
    for (int prefix = 0; prefix < (1 << quadLookupBits); ++prefix) {
        int p = 0, used = 0, v;
        const auto bit = [&](int at) { return (prefix >> (quadLookupBits - 1 - at)) & 1; };
        while ((v = tree[p++]) < 0)
            if (bit(used++)) p += -v;
        QuadLookupEntry entry{};
        // A value of 9 (binary 1001) followed by sign bits 1 and 0 gives -1, 0, 0, 1.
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
        // Only nodes without children have their value written out, so no code word may be the
        // beginning of another.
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
    static std::once_flag once;
    std::call_once(once, [] {
        int primaryBits[distinctCount];
        for (int i = 0; i < distinctCount; ++i) {
            treeStore[i] = buildPreorderTree(distinctTables[i]);
            primaryBits[i] = buildLookup(treeStore[i], lookupStore[i]);
            if (distinctTables[i] >= 32)
                buildQuadLookup(treeStore[i], quadStore[distinctTables[i] - 32]);
        }
        // Table 20, for example, has tree index 16, found at slot 14. The search ends because each
        // tree index occurs in distinctTables.
        for (int t = 0; t < 34; ++t) {
            int slot = 0;
            while (distinctTables[slot] != huffmanTreeIndex[t]) ++slot;
            // These pointers reach into the vectors, which must not be resized from here on.
            treeSlots[t] = {treeStore[slot].data(), static_cast<int>(treeStore[slot].size()),
                            lookupStore[slot].data(), primaryBits[slot]};
        }
    });
}

}  // namespace slideshow
