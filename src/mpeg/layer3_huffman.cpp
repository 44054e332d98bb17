#include "mpeg/layer3_huffman.h"

#include <algorithm>

#include "mpeg/layer3_bit_reader.h"
#include "mpeg/layer3_huffman_tree.h"
#include "mpeg/layer3_tables.h"

namespace slideshow {

namespace {

// Walks one code word of tree, reading from reader: an 8-bit lookup, then one bit per level.
inline int decodeCode(const HuffmanTree& tree, ReservoirReader& reader) {
    std::uint64_t bits = reader.peek();
    const HuffmanLookupEntry entry = tree.lookup[bits >> (64 - huffmanLookupBits)];
    if (entry.leaf) {
        reader.skip(entry.length);
        return entry.value;
    }
    // Codes are at most 19 bits, well inside the 57 peeked bits.
    int used = huffmanLookupBits;
    int p = entry.value;
    for (;;) {
        const int v = tree.nodes[p++];
        if (v >= 0) {
            reader.skip(used);
            return v;
        }
        if ((bits << used) >> 63) p += -v;
        ++used;
    }
}

// Magnitude with linbits, then the sign: the standard's order for one value of a pair.
inline float pairValue(int x, int linbits, ReservoirReader& reader) {
    if (x == 0) return 0.0f;
    if (x == 15 && linbits) x += static_cast<int>(reader.read(linbits));
    const float value = pow43Table[x];
    return reader.read(1) ? -value : value;
}

}  // namespace

void decodeLayer3Lines(Layer3State& state, const Layer3GranuleInfo& info, float* lines) {
    const int kind = info.blockType != 2 ? 0 : (info.mixedBlockFlag ? 2 : 1);
    const int* reorder = state.reorderTables[kind];
    ReservoirReader reader(state.bitReservoir, state.reservoirBitPos);

    const int bigValues = std::min(info.bigValueLines, 576);
    const int regionEnd[3] = {std::min(info.region1Start, bigValues),
                              std::min(std::max(info.region2Start, info.region1Start), bigValues),
                              bigValues};
    int n = 0;
    for (int region = 0; region < 3; ++region) {
        const int table = info.tableSelect[region] & 31;
        const HuffmanTree& tree = huffmanTrees[table];
        const int linbits = huffmanLinbits[table];
        const int end = regionEnd[region];
        if (huffmanTreeIndex[table] == 0) {
            for (; n < end; ++n) lines[reorder[n]] = 0.0f;
            n = std::max(n, end);
            continue;
        }
        for (; n < end; n += 2) {
            const int v = decodeCode(tree, reader);
            const float x = pairValue(v >> 4, linbits, reader);
            const float y = pairValue(v & 15, linbits, reader);
            lines[reorder[n]] = x;
            lines[reorder[n + 1]] = y;
        }
    }

    const int part3End = info.part3End;
    if (reader.position() < part3End) {
        const HuffmanTree& quad = huffmanTrees[info.count1Table == 33 ? 33 : 32];
        while (n < 576) {
            const int v = decodeCode(quad, reader);
            for (int i = 0; i < 4; ++i) {
                float a = 0.0f;
                if ((v >> (3 - i)) & 1) a = reader.read(1) ? -1.0f : 1.0f;
                if (n + i < 576) lines[reorder[n + i]] = a;
            }
            n += 4;
            if (reader.position() >= part3End) break;
        }
    }
    // The last code word ran past this granule's data: drop its values.
    if (reader.position() > part3End) n = std::max(n - 4, 0);
    for (int i = n; i < 576; ++i) lines[reorder[i]] = 0.0f;
    state.reservoirBitPos = reader.position();
}

}  // namespace slideshow
