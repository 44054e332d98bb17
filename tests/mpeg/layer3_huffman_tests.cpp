// Huffman trees built from the code tables, and the decoding of one granule's lines.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "layer3_bit_writer.h"
#include "mpeg/layer3_huffman.h"
#include "mpeg/layer3_huffman_tree.h"
#include "mpeg/layer3_side_info.h"
#include "mpeg/layer3_tables.h"

namespace slideshow {
namespace {

using layer3test::BitWriter;

TEST(Layer3HuffmanTrees, PreorderLayoutAndSizes) {
    // The tree is stored in preorder. A negative entry is an inner node giving the size of the
    // subtree right after it, and an entry of 0 or more is a leaf with its value. From entry 0, -5
    // puts one branch at entry 1 and the other at 0 + 5 + 1 = 6, the leaf 0. Reaching 17 at entry
    // 3 takes three steps.
    EXPECT_EQ(buildPreorderTree(1), (std::vector<int>{-5, -3, -1, 17, 1, 16, 0}));
    const struct {
        int table;
        std::size_t size;
    } sizes[] = {{1, 7},    {2, 17},   {3, 17},   {5, 31},   {6, 31},  {7, 71},
                 {8, 71},   {9, 71},   {10, 127}, {11, 127}, {12, 127}, {13, 511},
                 {15, 511}, {16, 511}, {24, 511}, {32, 31},  {33, 31}, {0, 1}, {4, 1}, {14, 1}};
    // A full binary tree with n leaves has 2n - 1 entries: 4 values give 7, 36 give 71 and 256
    // give 511. Tables 0, 4 and 14 are a single entry.
    for (const auto& s : sizes) EXPECT_EQ(buildPreorderTree(s.table).size(), s.size) << s.table;
}

// Every code word of every table decodes to its own value with exactly its own length, through
// the lookup and the tree walk alike.
TEST(Layer3HuffmanTrees, EveryCodeWordDecodesToItsValue) {
    initLayer3Tables();
    auto state = std::make_unique<Layer3State>();
    buildLayer3ReorderTables(*state, 0);
    for (int i = 0; i < layer3HuffmanCodeCount; ++i) {
        const Layer3HuffmanCode& c = layer3HuffmanCodes[i];
        BitWriter w;
        for (int b = 0; b < c.length; ++b) w.putBit(c.bits[b] == '1');
        // A pair is packed as 16 * x + y, so 17 means (1, 1). Tables 32 and 33 hold quadruples
        // instead, one bit per line.
        const int x = c.table >= 32 ? 0 : c.value >> 4;
        const int y = c.table >= 32 ? 0 : c.value & 15;
        if (c.table >= 32) {
            // Each set bit of a quadruple is a line of magnitude 1 and is followed by a sign bit,
            // here 0 for positive.
            for (int k = 3; k >= 0; --k)
                if ((c.value >> k) & 1) w.putBit(0);
        } else {
            for (int v : {x, y}) {
                // The linbits are written as 0, so an escaped 15 keeps the value 15 and the
                // expected line stays pow43Table[15]. A table without linbits adds no bits here.
                if (v == 15) w.put(0, huffmanLinbits[c.table]);
                if (v) w.putBit(0);
            }
        }
        // The state is shared by all iterations, so bits of a longer earlier word must not remain
        // behind this one.
        std::memset(state->bitReservoir, 0, sizeof state->bitReservoir);
        w.copyTo(state->bitReservoir);
        Layer3GranuleInfo info;
        if (c.table < 32) {
            info.tableSelect[0] = c.table;
            info.bigValueLines = 2;
            // Both later regions start where the big values end, so the pair is decoded with
            // tableSelect[0].
            info.region1Start = info.region2Start = 2;
        } else {
            info.count1Table = c.table;
        }
        // For a quadruple this limit also ends the count1 region after exactly one code word.
        info.part3End = w.bits();
        state->reservoirBitPos = 0;
        float lines[576];
        decodeLayer3Lines(*state, info, lines);
        ASSERT_EQ(state->reservoirBitPos, w.bits()) << "table " << c.table << " code " << c.bits;
        if (c.table < 32) {
            EXPECT_EQ(lines[0], pow43Table[x]);
            EXPECT_EQ(lines[1], pow43Table[y]);
        } else {
            // The highest bit belongs to the first line: value 8 gives 1, 0, 0, 0.
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(lines[k], float((c.value >> (3 - k)) & 1)) << "table " << c.table;
        }
    }
}

// Decodes hand-written bits into one granule's lines. Each test gets a fresh fixture, but info
// carries over between decode calls within a test, so a test changes just the fields that differ.
class HuffmanLines : public ::testing::Test {
protected:
    void SetUp() override {
        initLayer3Tables();
        buildLayer3ReorderTables(*state, 0);
        // With both boundaries at 576, region 0 covers all big values, and a test needs to set
        // just tableSelect[0].
        info.region1Start = info.region2Start = 576;
    }
    // Decodes w's bits; part3End defaults to their length.
    void decode(const BitWriter& w, int part3End = -1) {
        w.copyTo(state->bitReservoir);
        // An explicit 0 is a real limit, used for an empty granule; a negative value selects the
        // default.
        info.part3End = part3End < 0 ? w.bits() : part3End;
        state->reservoirBitPos = 0;
        // 99 is a value no test expects, so a line the decoder fails to write shows up, even where
        // zero is due.
        for (float& v : lines) v = 99.0f;
        decodeLayer3Lines(*state, info, lines);
    }
    std::unique_ptr<Layer3State> state = std::make_unique<Layer3State>();
    Layer3GranuleInfo info;
    float lines[576];
};

TEST_F(HuffmanLines, LinbitsAndEscapes) {
    const struct {
        int table, linbitsCount;
        std::uint32_t linbits;
        float expected;
    } cases[] = {
        {16, 1, 1, std::pow(16.0f, 4.0f / 3.0f)},  // 15 + 1
        {13, 0, 0, std::pow(15.0f, 4.0f / 3.0f)},  // no linbits: 15 stays 15
        {31, 13, 8191, pow43Table[8206]},
    };
    for (const auto& c : cases) {
        BitWriter w;
        // The pair (15, 1): x takes the escape and y is a plain 1. huffmanTreeIndex turns the
        // selected table into the one whose code words it uses.
        w.code(huffmanTreeIndex[c.table], 16 * 15 + 1);
        w.put(c.linbits, c.linbitsCount);
        w.putBit(1);  // x negative
        w.putBit(0);  // y = 1 positive
        info.tableSelect[0] = c.table;
        info.bigValueLines = 2;
        decode(w);
        EXPECT_FLOAT_EQ(lines[0], -c.expected) << "table " << c.table;
        EXPECT_EQ(lines[1], 1.0f);
        EXPECT_EQ(state->reservoirBitPos, w.bits());
        for (int i = 2; i < 576; ++i) ASSERT_EQ(lines[i], 0.0f);
    }
}

// The sign bits follow the code word (and each value's linbits): a zero takes none, so the
// second value's sign moves up when the first is zero.
TEST_F(HuffmanLines, SignsOfPairsWithAndWithoutLinbits) {
    const struct {
        int table, x, y;
        bool xNegative, yNegative;
    } cases[] = {
        {1, 0, 1, false, true},   {1, 1, 0, true, false},  {7, 5, 3, true, true},
        {13, 15, 2, false, true}, {15, 0, 0, false, false}, {16, 3, 15, true, true},
        {24, 15, 0, true, false}, {24, 0, 15, false, true}, {31, 14, 1, true, false},
    };
    for (const auto& c : cases) {
        const int linbits = huffmanLinbits[c.table];
        BitWriter w;
        // Three pairs, so that a wrong length shows in the second and third.
        for (int pair = 0; pair < 3; ++pair) {
            w.code(huffmanTreeIndex[c.table], 16 * c.x + c.y);
            for (const auto& [v, negative] : {std::pair{c.x, c.xNegative}, {c.y, c.yNegative}}) {
                // Linbits alternate 0, 1, 0 over the three pairs, so an escaped value decodes as
                // 15, 16, 15.
                if (v == 15 && linbits) w.put(pair & 1, linbits);
                if (v) w.putBit(negative);
            }
        }
        info.tableSelect[0] = c.table;
        info.bigValueLines = 6;
        decode(w);
        SCOPED_TRACE(c.table);
        EXPECT_EQ(state->reservoirBitPos, w.bits());
        for (int pair = 0; pair < 3; ++pair) {
            const int ex = c.x == 15 && linbits ? 15 + (pair & 1) : c.x;
            const int ey = c.y == 15 && linbits ? 15 + (pair & 1) : c.y;
            EXPECT_EQ(lines[2 * pair], (c.xNegative && ex ? -1.0f : 1.0f) * pow43Table[ex]);
            EXPECT_EQ(lines[2 * pair + 1], (c.yNegative && ey ? -1.0f : 1.0f) * pow43Table[ey]);
        }
    }
}

TEST_F(HuffmanLines, TableZeroRegionReadsNothing) {
    BitWriter w;
    w.code(1, 0x11);
    w.put(0, 2);
    info.tableSelect[0] = 0;
    info.tableSelect[1] = 1;
    info.region1Start = 4;
    info.bigValueLines = 6;
    decode(w);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i], 0.0f);
    EXPECT_EQ(lines[4], 1.0f);
    EXPECT_EQ(lines[5], 1.0f);
}

TEST_F(HuffmanLines, ShortAndMixedBlocksAreReordered) {
    BitWriter w;
    for (int i = 0; i < 4; ++i) {
        w.code(1, 0x11);
        w.put(0, 2);
    }
    info.tableSelect[0] = 1;
    info.bigValueLines = 8;
    info.blockType = 2;
    decode(w);
    for (int line : {0, 3, 6, 9, 1, 4, 7, 10}) EXPECT_EQ(lines[line], 1.0f) << line;
    EXPECT_EQ(lines[2], 0.0f);

    // Mixed: the first 36 lines stay in place; at 8 kHz the first 72.
    for (int row : {0, 8}) {
        buildLayer3ReorderTables(*state, row);
        const int longLines = row == 8 ? 72 : 36;
        BitWriter m;
        // One pair more than the long lines need: 19 pairs for 36 lines, 37 for 72. The extra pair
        // holds the first two values of window 0, which land three lines apart.
        for (int i = 0; i < longLines / 2 + 1; ++i) {
            m.code(1, 0x11);
            m.put(0, 2);
        }
        info.mixedBlockFlag = 1;
        info.bigValueLines = longLines + 2;
        decode(m);
        for (int i = 0; i < longLines; ++i) ASSERT_EQ(lines[i], 1.0f) << i;
        EXPECT_EQ(lines[longLines], 1.0f);
        EXPECT_EQ(lines[longLines + 3], 1.0f);
        EXPECT_EQ(lines[longLines + 1], 0.0f);
    }
}

TEST_F(HuffmanLines, Count1RegionEndsAtPart3End) {
    // Two quadruples of table A, (-1, 0, 0, 0) and (0, 0, 0, 1), then zeros.
    BitWriter w;
    w.code(32, 8);  // v = 1
    w.putBit(1);    // negative
    w.code(32, 1);  // y = 1
    w.putBit(0);
    const int end = w.bits();
    // These bits lie past the limit and must not be read as further quadruples.
    w.put(0, 16);
    struct Case {
        int part3End;
        float line0, line7;
    } cases[] = {{end, -1.0f, 1.0f}, {end - 3, -1.0f, 0.0f}};
    for (const Case& c : cases) {
        decode(w, c.part3End);
        EXPECT_EQ(lines[0], c.line0);
        EXPECT_EQ(lines[7], c.line7);
        for (int i = 8; i < 576; ++i) ASSERT_EQ(lines[i], 0.0f);
    }
}

TEST_F(HuffmanLines, FullBigValuesAndEmptyGranules) {
    BitWriter w;
    for (int i = 0; i < 288; ++i) {
        w.code(1, 0x10);
        w.putBit(0);
    }
    info.tableSelect[0] = 1;
    info.bigValueLines = 576;
    decode(w);
    EXPECT_EQ(state->reservoirBitPos, w.bits());
    for (int i = 0; i < 576; ++i) ASSERT_EQ(lines[i], (i % 2 == 0) ? 1.0f : 0.0f) << i;

    // big_values above 288 (damaged): nothing past line 576, same bits used.
    info.bigValueLines = 1022;
    decode(w);
    EXPECT_EQ(state->reservoirBitPos, w.bits());
    EXPECT_EQ(lines[574], 1.0f);

    BitWriter none;
    none.put(0, 8);
    info.bigValueLines = 0;
    // With no big values and a limit of 0, the bits in the buffer are ignored and all lines are
    // still cleared.
    decode(none, 0);
    for (int i = 0; i < 576; ++i) ASSERT_EQ(lines[i], 0.0f);
}

// Big values that run past part2_3_length were decoded from damaged code words: the granule
// is silent, and the next granule's data starts where this one's ends.
TEST_F(HuffmanLines, BigValuesOverrunningPart3EndGiveASilentGranule) {
    BitWriter w;
    for (int i = 0; i < 4; ++i) {
        w.code(1, 0x11);
        w.put(0, 2);
    }
    info.tableSelect[0] = 1;
    info.bigValueLines = 8;
    // Each pair takes 3 code bits and 2 signs, 20 bits in all, so a limit of 19 cuts off the last
    // sign. The three pairs that did fit are silenced too.
    decode(w, w.bits() - 1);
    for (int i = 0; i < 576; ++i) ASSERT_EQ(lines[i], 0.0f) << i;
    EXPECT_EQ(state->reservoirBitPos, w.bits() - 1);
    // The same bits with the right limit decode normally, so the silence came from the limit
    // alone.
    decode(w, w.bits());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(lines[i], 1.0f);
}

}  // namespace
}  // namespace slideshow
