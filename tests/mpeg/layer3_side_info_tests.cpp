// Side information, frame sizes, the bit reservoir and the scale factors.

#include <gtest/gtest.h>

#include <memory>

#include "layer3_bit_writer.h"
#include "mpeg/layer3_huffman.h"
#include "mpeg/layer3_scale_factors.h"
#include "mpeg/layer3_side_info.h"
#include "mpeg/layer3_tables.h"

namespace slideshow {
namespace {

using layer3test::BitWriter;

// Checks Layer III header arithmetic and bit parsing against hand-built streams with known
// answers. The later tests describe granules as plain field values, which writeGranule packs into
// a BitWriter. The parser turns those bytes into granule records whose part2Start and part3End
// tell the scale-factor and Huffman readers where to work in the reservoir. The readers share
// Layer3State, mainly bitReservoir and reservoirBitPos, so granules are read in stream order.
// Tests that decode build the global tables first, and the per-state reorder tables before
// decoding lines.
TEST(Layer3FrameSize, MainDataBytes) {
    // What is expected is the frame size less the 4-byte header, 2 bytes of CRC if present, and
    // the side information: 32 bytes for MPEG-1 stereo, 17 for MPEG-1 mono or lower-rate stereo, 9
    // for lower-rate mono. The first case gives 417 - 4 - 32 = 381, the fourth 1440 + 1 - 4 - 17 =
    // 1420.
    const struct {
        int versionShift, bitrateIndex, sampleRateIndex, padding, mode, crc, expected;
    } cases[] = {
        {0, 9, 0, 0, 0, 0, 381},  // 128 kbit/s, 44.1 kHz: 417 bytes
        {0, 9, 0, 0, 0, 1, 379},
        {0, 9, 0, 1, 0, 0, 382},
        {0, 14, 2, 1, 3, 0, 1420},  // the largest: 320 kbit/s, 32 kHz, mono
        {1, 8, 0, 0, 3, 0, 208 - 9 - 4},  // MPEG-2 64 kbit/s 22.05 kHz mono: 208 bytes
        {2, 1, 2, 0, 0, 0, 72 - 17 - 4},  // MPEG-2.5 8 kbit/s 8 kHz stereo: 72 bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(layer3MainDataBytes({.versionShift = c.versionShift,
                                       .layer = 2,
                                       .crcPresent = c.crc,
                                       .bitrateIndex = c.bitrateIndex,
                                       .sampleRateIndex = c.sampleRateIndex,
                                       .padding = c.padding,
                                       .mode = c.mode}),
                  c.expected)
            << c.versionShift << " " << c.bitrateIndex;
}

TEST(Layer3Reservoir, KeepsMainDataBeginBytesOfEarlierFrames) {
    auto state = std::make_unique<Layer3State>();
    std::uint8_t frame[600];
    // Values wrap at 256, so frame[i] holds i modulo 256.
    for (int i = 0; i < 600; ++i) frame[i] = static_cast<std::uint8_t>(i);

    // A first frame with main_data_begin 100 sees 100 zero bytes before its own data.
    fillLayer3Reservoir(*state, 100, frame, 500);
    EXPECT_EQ(state->reservoirFill, 600);
    EXPECT_EQ(state->bitReservoir[99], 0);
    EXPECT_EQ(state->bitReservoir[100], 0);
    // Byte 100 is frame[0], which is zero like the fill before it. Only this byte, frame[1], shows
    // where the frame's own data begins.
    EXPECT_EQ(state->bitReservoir[101], 1);

    // main_data_begin 300 after 600 valid bytes takes the last 300 of them.
    std::uint8_t next[10] = {200, 201, 202, 203, 204, 205, 206, 207, 208, 209};
    fillLayer3Reservoir(*state, 300, next, 10);
    EXPECT_EQ(state->reservoirFill, 310);
    EXPECT_EQ(state->bitReservoir[0], static_cast<std::uint8_t>(200));  // byte 300 was frame[200]
    // Old byte 599 was frame[499], whose stored value is 499 - 256 = 243. The new frame follows
    // directly at index 300.
    EXPECT_EQ(state->bitReservoir[299], static_cast<std::uint8_t>(499 & 255));
    EXPECT_EQ(state->bitReservoir[300], 200);

    // main_data_begin 0 decodes from the frame's own bytes only.
    fillLayer3Reservoir(*state, 0, frame, 381);
    EXPECT_EQ(state->reservoirFill, 381);
    EXPECT_EQ(state->bitReservoir[5], 5);
}

// One MPEG-1 granule's side information, written field by field.
struct GranuleFields {
    // part23 counts the bits of scale factors and Huffman data together, and bigValues counts
    // pairs of lines. A global gain of 210 is the standard's gain of one.
    int part23 = 0, bigValues = 0, globalGain = 210, scalefacCompress = 0;
    int windowSwitching = 0, blockType = 0, mixed = 0;
    int tables[3] = {1, 1, 1};
    int region0 = 0, region1 = 0;
    int subblockGain[3] = {0, 0, 0};
    int preflag = 0, scalefacScale = 0, count1 = 0;
};

// Both branches on windowSwitching write 22 bits, so a granule's size doesn't depend on its block
// type: 59 bits for MPEG-1, and 63 for the lower rates with a 9-bit scalefacCompress. compressBits
// is ignored when versionShift is 0; for other versions callers pass 9.
void writeGranule(BitWriter& w, const GranuleFields& g, int versionShift, int compressBits = 4) {
    w.put(g.part23, 12);
    w.put(g.bigValues, 9);
    w.put(g.globalGain, 8);
    w.put(g.scalefacCompress, versionShift == 0 ? 4 : compressBits);
    w.put(g.windowSwitching, 1);
    if (g.windowSwitching) {
        w.put(g.blockType, 2);
        w.put(g.mixed, 1);
        w.put(g.tables[0], 5);
        w.put(g.tables[1], 5);
        for (int s : g.subblockGain) w.put(s, 3);
    } else {
        for (int t : g.tables) w.put(t, 5);
        w.put(g.region0, 4);
        w.put(g.region1, 3);
    }
    // Only MPEG-1 transmits preflag. The lower-rate versions derive it from scalefacCompress.
    if (versionShift == 0) w.put(g.preflag, 1);
    w.put(g.scalefacScale, 1);
    w.put(g.count1, 1);
}

// An MPEG-1 mono frame's side information: main_data_begin, private bits, scfsi, 2 granules.
std::vector<std::uint8_t> mono1SideInfo(int mainDataBegin, int scfsi, const GranuleFields& g0,
                                        const GranuleFields& g1) {
    BitWriter w;
    w.put(mainDataBegin, 9);
    w.put(0, 5);
    w.put(scfsi, 4);
    writeGranule(w, g0, 0);
    writeGranule(w, g1, 0);
    std::vector<std::uint8_t> bytes = w.bytes();
    // The zero padding leaves room for a reader that fetches beyond the last field.
    bytes.resize(64, 0);
    // 9 + 5 + 4 header bits plus two granules of 59 make 136 bits, which is 17 bytes.
    EXPECT_EQ(w.bits(), 17 * 8);
    return bytes;
}

TEST(Layer3SideInfo, RegionsPositionsAndScfsiOfAnMpeg1Frame) {
    GranuleFields g0;
    g0.part23 = 500;
    g0.bigValues = 100;  // 200 lines
    g0.region0 = 7;
    g0.region1 = 7;
    GranuleFields g1 = g0;
    g1.part23 = 300;
    g1.bigValues = 40;  // 80 lines: region 2 start lowered to 80
    const std::vector<std::uint8_t> bytes = mono1SideInfo(123, 0b1001, g0, g1);
    int pos = 0;
    Layer3SideInfo side;
    // The braces give the version shift, the mode (3 is mono), the mode extension and the band
    // table row.
    const int begin = parseLayer3SideInfo(bytes.data(), pos, {0, 3, 0, 0}, &side);
    EXPECT_EQ(begin, 123);
    EXPECT_EQ(pos, 17 * 8);
    const Layer3GranuleInfo& a = side.info[0][0];
    const Layer3GranuleInfo& b = side.info[0][1];
    EXPECT_EQ(a.region1Start, 36);
    EXPECT_EQ(a.region2Start, 162);
    EXPECT_EQ(a.part2Start, 0);
    EXPECT_EQ(a.part3End, 500);
    // Granule positions accumulate from the part23 lengths: granule 1 begins where granule 0 ends,
    // and ends at 500 + 300.
    EXPECT_EQ(b.part2Start, 500);
    EXPECT_EQ(b.part3End, 800);
    EXPECT_EQ(b.region1Start, 36);
    EXPECT_EQ(b.region2Start, 80);
    EXPECT_EQ(b.scfsi[0], 1);
    EXPECT_EQ(b.scfsi[1], 0);
    EXPECT_EQ(b.scfsi[3], 1);
    // Granule 0 has no earlier granule to share with, so its flags stay 0 whatever the stream
    // sends.
    EXPECT_EQ(a.scfsi[0], 0);

    // Skipping lands at the same place.
    int skipPos = 0;
    EXPECT_EQ(parseLayer3SideInfo(bytes.data(), skipPos, {0, 3, 0, 0}, nullptr), 123);
    EXPECT_EQ(skipPos, pos);
}

TEST(Layer3SideInfo, ScfsiIsKeptForStartAndStopBlocksAndClearedForShortBlocks) {
    for (int blockType : {1, 2, 3}) {
        GranuleFields g;
        g.windowSwitching = 1;
        g.blockType = blockType;
        // 288 pairs cover all 576 lines, so the big-value limit can't lower either region start.
        g.bigValues = 288;
        const std::vector<std::uint8_t> bytes = mono1SideInfo(0, 0b1111, g, g);
        int pos = 0;
        Layer3SideInfo side;
        parseLayer3SideInfo(bytes.data(), pos, {0, 3, 0, 0}, &side);
        const int expected = blockType == 2 ? 0 : 1;
        for (int j = 0; j < 4; ++j) EXPECT_EQ(side.info[0][1].scfsi[j], expected) << blockType;
        EXPECT_EQ(side.info[0][1].region1Start, blockType == 2 ? 36 : 36);
        EXPECT_EQ(side.info[0][1].region2Start, 576);
    }
}

// Granule 1 is a start block with all scfsi flags set: it sends no scale factors, takes granule
// 0's, and its Huffman data starts right at its part2Start.
TEST(Layer3SideInfo, StartBlockReusesGranuleZeroScaleFactors) {
    initLayer3Tables();
    BitWriter main;
    for (int band = 0; band < 21; ++band) main.put(band % 8, band < 11 ? 4 : 3);  // compress 15
    // 0x11 packs the pair (1, 1). Each nonzero value is followed by a sign bit, hence two here and
    // one after 0x10 below.
    main.code(1, 0x11);
    main.put(0, 2);
    const int granule0Bits = main.bits();
    main.code(1, 0x10);  // granule 1: (1, 0)
    main.put(1, 1);      // negative
    const int granule1Bits = main.bits() - granule0Bits;

    GranuleFields g0;
    // This must match the written bits exactly, because granule 1's start is computed from it.
    g0.part23 = granule0Bits;
    g0.bigValues = 1;
    g0.scalefacCompress = 15;
    GranuleFields g1 = g0;
    g1.part23 = granule1Bits;
    g1.windowSwitching = 1;
    g1.blockType = 1;
    const std::vector<std::uint8_t> bytes = mono1SideInfo(0, 0b1111, g0, g1);
    int pos = 0;
    Layer3SideInfo side;
    parseLayer3SideInfo(bytes.data(), pos, {0, 3, 0, 0}, &side);

    auto state = std::make_unique<Layer3State>();
    buildLayer3ReorderTables(*state, 0);
    main.copyTo(state->bitReservoir);
    int sf[39];
    float lines[576];
    // sf is carried over to the second call. Clearing it in between would lose the values granule
    // 1 reuses.
    readLayer3ScaleFactors(*state, side.info[0][0], sf, 0);
    decodeLayer3Lines(*state, side.info[0][0], lines);
    EXPECT_EQ(state->reservoirBitPos, granule0Bits);
    readLayer3ScaleFactors(*state, side.info[0][1], sf, 0);
    // No bits are consumed, so the position stays at granule 1's part2Start.
    EXPECT_EQ(state->reservoirBitPos, granule0Bits);
    for (int band = 0; band < 21; ++band) EXPECT_EQ(sf[band], band % 8) << band;
    decodeLayer3Lines(*state, side.info[0][1], lines);
    EXPECT_EQ(state->reservoirBitPos, side.info[0][1].part3End);
    // The magnitude 1 to the power 4/3 is still 1, and the sign bit makes it negative.
    EXPECT_EQ(lines[0], -1.0f);
    EXPECT_EQ(lines[1], 0.0f);
}

TEST(Layer3SideInfo, Mpeg2FieldsAndRegionStarts) {
    // MPEG-2.5 8 kHz mono, short block: 8-bit main_data_begin, 1 private bit, 9 bytes.
    GranuleFields g;
    g.windowSwitching = 1;
    g.blockType = 2;
    g.bigValues = 200;
    // Values from 500 up switch preflag on in the lower-rate versions, as checked below.
    g.scalefacCompress = 500;
    BitWriter w;
    w.put(7, 8);
    w.put(0, 1);
    writeGranule(w, g, 2, 9);
    EXPECT_EQ(w.bits(), 9 * 8);
    std::vector<std::uint8_t> bytes = w.bytes();
    bytes.resize(32);
    int pos = 0;
    Layer3SideInfo side;
    EXPECT_EQ(parseLayer3SideInfo(bytes.data(), pos, {2, 3, 0, 8}, &side), 7);
    EXPECT_EQ(pos, 72);
    EXPECT_EQ(side.info[0][0].region1Start, 72);
    EXPECT_EQ(side.info[0][0].preflag, 1);
    EXPECT_EQ(side.info[0][0].intensityTable, 2);

    // MPEG-2 joint stereo with intensity: the right channel reads 8 + 1 bits.
    GranuleFields left, right;
    left.scalefacCompress = 399;
    // For an intensity-coded right channel the low bit selects the intensity table and the rest is
    // the compress value: 511 splits into 255 and 1. The left channel keeps its 9 bits whole and
    // gets table 2.
    right.scalefacCompress = (255 << 1) | 1;
    BitWriter s;
    s.put(0, 8);
    s.put(0, 2);
    writeGranule(s, left, 1, 9);
    writeGranule(s, right, 1, 9);
    bytes = s.bytes();
    bytes.resize(32);
    pos = 0;
    parseLayer3SideInfo(bytes.data(), pos, {1, 1, 1, 3}, &side);
    EXPECT_EQ(side.info[0][0].scalefacCompress, 399);
    EXPECT_EQ(side.info[0][0].intensityTable, 2);
    EXPECT_EQ(side.info[1][0].scalefacCompress, 255);
    EXPECT_EQ(side.info[1][0].intensityTable, 1);
}

TEST(Layer3SideInfo, DamagedRegionCountsStayInsideTheBandTable) {
    GranuleFields g;
    g.bigValues = 288;
    g.region0 = 15;
    g.region1 = 7;  // 15 + 7 + 2 = 24, past the 23 boundaries
    const std::vector<std::uint8_t> bytes = mono1SideInfo(0, 0, g, g);
    int pos = 0;
    Layer3SideInfo side;
    parseLayer3SideInfo(bytes.data(), pos, {0, 3, 0, 0}, &side);
    EXPECT_EQ(side.info[0][0].region1Start, longBandTable[0][16]);
    EXPECT_EQ(side.info[0][0].region2Start, 576);
}

// Scale factors: bits used and entries written for the layouts of both versions.
struct ScaleFactorCase {
    const char* name;
    int versionShift, scalefacCompress, intensityTable, blockType, mixed;
    int scfsi[4];
    int expectedBits;
    int firstZero;  // the three entries from here are 0
    int slen[4];
};

TEST(Layer3ScaleFactors, LayoutsAndBitCounts) {
    initLayer3Tables();
    // Bit counts are group size times width. For "mpeg2 399", 399 / 16 = 24 gives widths 24 / 5 =
    // 4 and 24 % 5 = 4, and the remainder 15 gives 3 and 3; groups of 6, 5, 5 and 5 bands then
    // take 24 + 20 + 15 + 15 = 74 bits. For "mpeg2 intensity 255", 255 - 244 = 11 gives 11 / 3 = 3
    // and 11 % 3 = 2.
    const ScaleFactorCase cases[] = {
        {"mpeg1 long 15", 0, 15, 2, 0, 0, {0, 0, 0, 0}, 11 * 4 + 10 * 3, 21, {4, 4, 3, 3}},
        {"mpeg1 scfsi 1001", 0, 15, 2, 0, 0, {1, 0, 0, 1}, 5 * 4 + 5 * 3, 21, {4, 4, 3, 3}},
        {"mpeg1 scfsi start block", 0, 15, 2, 1, 0, {1, 1, 1, 1}, 0, 21, {4, 4, 3, 3}},
        {"mpeg1 short 0", 0, 0, 2, 2, 0, {0, 0, 0, 0}, 0, 36, {0, 0, 0, 0}},
        {"mpeg1 mixed", 0, 5, 2, 2, 1, {0, 0, 0, 0}, 17 * 1 + 18 * 1, 35, {1, 1, 1, 1}},
        {"mpeg2 500", 1, 500, 2, 0, 0, {0, 0, 0, 0}, 0, 21, {0, 0, 0, 0}},
        {"mpeg2 399", 1, 399, 2, 0, 0, {0, 0, 0, 0}, 74, 21, {4, 4, 3, 3}},
        {"mpeg2 intensity 255", 1, 255, 0, 0, 0, {0, 0, 0, 0}, 8 * 3 + 8 * 2, 21, {3, 2, 0, 0}},
        {"mpeg2 mixed", 1, 399, 2, 2, 1, {0, 0, 0, 0}, 6 * 4 + 9 * 4 + 9 * 3 + 9 * 3, 33,
         {4, 4, 3, 3}},
    };
    for (const ScaleFactorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Layer3GranuleInfo info;
        info.scalefacCompress = c.scalefacCompress;
        info.intensityTable = c.intensityTable;
        info.blockType = c.blockType;
        info.mixedBlockFlag = c.mixed;
        for (int j = 0; j < 4; ++j) info.scfsi[j] = c.scfsi[j];
        info.part2Start = 40;
        const ScaleFactorLayout layout = scaleFactorLayout(info, c.versionShift);
        for (int j = 0; j < 4; ++j) EXPECT_EQ(layout.slen[j], c.slen[j]);
        auto state = std::make_unique<Layer3State>();
        // A field of n bits therefore reads as 2^n - 1: 15 for four bits, 7 for three.
        for (auto& b : state->bitReservoir) b = 0xFF;  // every value read is all ones
        state->reservoirBitPos = 1234;                   // ignored: reading starts at part2Start
        // 36 short-block factors and the three closing zeros fill the array exactly.
        int sf[39];
        // No field can read as -1, so an entry that still holds it was left alone by the reader.
        for (int& v : sf) v = -1;                        // "granule 0" values
        readLayer3ScaleFactors(*state, info, sf, c.versionShift);
        EXPECT_EQ(state->reservoirBitPos, 40 + c.expectedBits);
        for (int i = c.firstZero; i < c.firstZero + 3; ++i) EXPECT_EQ(sf[i], 0) << i;
        if (c.scfsi[0]) {
            EXPECT_EQ(sf[0], -1);
        }
        if (c.scfsi[3]) {
            EXPECT_EQ(sf[20], -1);
        }
        if (c.name == std::string("mpeg1 scfsi 1001")) {
            // Flags 0 and 3 cover bands 0 to 5 and 16 to 20, which keep their old values. Bands 6
            // to 15 are read, with four bits up to band 10 and three from band 11.
            EXPECT_EQ(sf[5], -1);
            EXPECT_EQ(sf[6], 15);
            EXPECT_EQ(sf[15], 7);
            EXPECT_EQ(sf[16], -1);
        }
    }
}

TEST(Layer3ReorderTables, ShortBandsBecomeFrequencyMajor) {
    auto state = std::make_unique<Layer3State>();
    buildLayer3ReorderTables(*state, 0);
    // Band 0 at 44.1 kHz: 4 lines per window.
    const int expected[8] = {0, 3, 6, 9, 1, 4, 7, 10};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(state->reorderTables[1][i], expected[i]);
    // In the mixed table the first 36 lines belong to long blocks and stay in place; from there on
    // the short order applies.
    for (int i = 0; i < 36; ++i) EXPECT_EQ(state->reorderTables[2][i], i);
    EXPECT_EQ(state->reorderTables[2][36], state->reorderTables[1][36]);
    // Each table must be a permutation of the 576 lines. A repeated destination would overwrite
    // one line and leave another unset.
    for (int kind = 0; kind < 3; ++kind) {
        std::vector<int> seen(576, 0);
        for (int i = 0; i < 576; ++i) ++seen[state->reorderTables[kind][i]];
        for (int v : seen) ASSERT_EQ(v, 1);
    }
}

}  // namespace
}  // namespace slideshow
