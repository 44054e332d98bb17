#include "mpeg/layer3_huffman.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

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

// A magnitude below 15 (or any magnitude without linbits) with its sign bit at the top of bits.
inline float signedValue(int x, std::uint64_t bits) {
    const std::uint32_t negative = static_cast<std::uint32_t>(bits >> 63) & (x != 0);
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(pow43Table[x]) ^ (negative << 31));
}

// The reader's next bits kept in a register and refilled from the reservoir only when fewer
// than a code word needs remain, so that consecutive code words seldom wait for a load.
class BitWindow {
public:
    explicit BitWindow(ReservoirReader& reader) : reader_(reader) { refill(); }
    // The window with at least need (at most 57) valid bits at the top.
    std::uint64_t bits(int need) {
        if (valid_ < need) refill();
        return bits_;
    }
    void skip(int n) {
        bits_ <<= n;
        valid_ -= n;
        reader_.skip(n);
    }

private:
    void refill() {
        bits_ = reader_.peek();
        valid_ = 64 - (reader_.position() & 7);
    }
    ReservoirReader& reader_;
    std::uint64_t bits_ = 0;
    int valid_ = 0;
};

// The pairs of lines n .. end - 1 of one region. A pair takes the longest code word and, per
// value, linbits and a sign bit at most (19 + 2 x (13 + 1) = 47 bits). Without an escape
// (linbits and a magnitude of 15) the pair's whole length comes from the table entry, so the
// next pair's bits do not wait for the values. Returns the line after the last pair.
template <bool withLinbits>
int decodePairs(const HuffmanTree& tree, int linbits, BitWindow& window, const int* reorder,
                float* lines, int n, int end) {
    const HuffmanLookupEntry* lookup = tree.lookup;
    const int primaryBits = tree.primaryBits;
    const int need = tree.maxLength + 2 * (linbits + 1);
    for (; n < end; n += 2) {
        const std::uint64_t bits = window.bits(need);
        const HuffmanLookupEntry entry = lookUpHuffmanCode(lookup, primaryBits, bits);
        const int x = entry.value >> 4;
        const int y = entry.value & 15;
        float fx, fy;
        if (withLinbits && (x == 15 || y == 15)) {
            int used = entry.length;
            fx = pairValue(x, linbits, bits, used);
            fy = pairValue(y, linbits, bits, used);
            window.skip(used);
        } else {
            const std::uint64_t afterCode = bits << entry.length;
            fx = signedValue(x, afterCode);
            fy = signedValue(y, afterCode << (x != 0));
            window.skip(entry.total);
        }
        lines[reorder[n]] = fx;
        lines[reorder[n + 1]] = fy;
    }
    return n;
}

}  // namespace

void decodeLayer3Lines(Layer3State& state, const Layer3GranuleInfo& info, float* lines) {
    const int kind = info.blockType != 2 ? 0 : (info.mixedBlockFlag ? 2 : 1);
    const int* reorder = state.reorderTables[kind];
    ReservoirReader reader(state.bitReservoir, state.reservoirBitPos);
    BitWindow window(reader);

    const int bigValues = std::min(info.bigValueLines, 576);
    const int regionEnd[3] = {std::min(info.region1Start, bigValues),
                              std::min(std::max(info.region2Start, info.region1Start), bigValues),
                              bigValues};
    // Every line not decoded below is zero.
    std::memset(lines, 0, 576 * sizeof(float));
    int n = 0;
    for (int region = 0; region < 3; ++region) {
        const int table = info.tableSelect[region] & 31;
        const int end = regionEnd[region];
        if (huffmanTreeIndex[table] == 0) {
            n = std::max(n, end);
            continue;
        }
        const HuffmanTree& tree = huffmanTrees[table];
        const int linbits = huffmanLinbits[table];
        n = linbits ? decodePairs<true>(tree, linbits, window, reorder, lines, n, end)
                    : decodePairs<false>(tree, 0, window, reorder, lines, n, end);
    }

    const int part3End = info.part3End;
    if (reader.position() > part3End) {
        // The big values ran past the granule's data (part2_3_length): the code words were
        // damaged, and what they gave is noise. The granule is silent.
        std::memset(lines, 0, 576 * sizeof(float));
        state.reservoirBitPos = part3End;
        return;
    }
    if (reader.position() < part3End) {
        static constexpr float unit[3] = {-1.0f, 0.0f, 1.0f};
        const QuadLookupEntry* quad = quadLookup[info.count1Table == 33 ? 1 : 0];
        while (n < 576) {
            const QuadLookupEntry& entry =
                quad[window.bits(quadLookupBits) >> (64 - quadLookupBits)];
            window.skip(entry.length);
            if (n + 4 <= 576) {
                for (int i = 0; i < 4; ++i) lines[reorder[n + i]] = unit[entry.values[i] + 1];
            } else {
                for (int i = 0; n + i < 576; ++i)
                    lines[reorder[n + i]] = unit[entry.values[i] + 1];
            }
            n += 4;
            if (reader.position() >= part3End) break;
        }
    }
    // The last code word ran past this granule's data: drop its values.
    if (reader.position() > part3End) {
        const int decoded = std::min(n, 576);
        n = std::max(n - 4, 0);
        for (int i = n; i < decoded; ++i) lines[reorder[i]] = 0.0f;
    }
    state.reservoirBitPos = reader.position();
}

}  // namespace slideshow
