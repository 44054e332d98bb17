#include "mpeg/layer3_huffman.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "mpeg/layer3_bit_reader.h"
#include "mpeg/layer3_huffman_tree.h"
#include "mpeg/layer3_tables.h"

namespace slideshow {

namespace {

// One value of a pair from the bit window: linbits (when the magnitude is 15), then the sign.
inline float pairValue(int x, int linbits, std::uint64_t bits, int& used) {
    if (x == 15 && linbits) {
        x += static_cast<int>((bits << used) >> (64 - linbits));
        used += linbits;
    }
    // A zero takes no sign bit; the sign goes straight into the float's sign bit.
    const std::uint32_t nonZero = x != 0;
    const std::uint32_t negative = static_cast<std::uint32_t>((bits << used) >> 63) & nonZero;
    used += static_cast<int>(nonZero);
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(pow43Table[x]) ^ (negative << 31));
}

// The pairs of lines n .. end - 1 of one region. A pair takes at most 19 + 2 x (13 + 1) = 47
// bits, so one peeked window of 57 bits serves the whole pair.
// Returns the line after the last pair.
int decodePairs(const HuffmanTree& tree, int linbits, ReservoirReader& reader, const int* reorder,
                float* lines, int n, int end) {
    for (; n < end; n += 2) {
        const std::uint64_t bits = reader.peek();
        int used = 0;
        const int v = decodeHuffmanCode(tree, bits, used);
        const float x = pairValue(v >> 4, linbits, bits, used);
        const float y = pairValue(v & 15, linbits, bits, used);
        reader.skip(used);
        lines[reorder[n]] = x;
        lines[reorder[n + 1]] = y;
    }
    return n;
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
        n = decodePairs(tree, linbits, reader, reorder, lines, n, end);
    }

    const int part3End = info.part3End;
    if (reader.position() < part3End) {
        const QuadLookupEntry* quad = quadLookup[info.count1Table == 33 ? 1 : 0];
        while (n < 576) {
            const QuadLookupEntry& entry = quad[reader.peek() >> (64 - quadLookupBits)];
            reader.skip(entry.length);
            const int count = std::min(4, 576 - n);
            for (int i = 0; i < count; ++i) lines[reorder[n + i]] = float(entry.values[i]);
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
