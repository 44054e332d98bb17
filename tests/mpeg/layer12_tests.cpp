// Layers I and II: the tables, the choice of allocation table, and hand-made frames.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "mpeg/header_reader.h"
#include "mpeg/layer12.h"
#include "mpeg/layer12_tables.h"
#include "mpeg_test_support.h"

namespace slideshow::test {
namespace {

TEST(Layer12Tables, PinKnownValues) {
    initLayer12Tables();
    EXPECT_FLOAT_EQ(scaleFactorTable[0], 2.0f);
    EXPECT_FLOAT_EQ(scaleFactorTable[1], 1.58740105f);
    EXPECT_FLOAT_EQ(scaleFactorTable[3], 1.0f);
    EXPECT_FLOAT_EQ(scaleFactorTable[62], std::pow(2.0f, -59.0f / 3.0f));
    EXPECT_EQ(scaleFactorTable[63], 0.0f);
    EXPECT_FLOAT_EQ(layer1Factors[0], 2.0f);
    EXPECT_FLOAT_EQ(layer1Factors[1], 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(layer1Factors[14], 2.0f / 32767.0f);
    const QuantClass& three = quantClasses[0];
    EXPECT_EQ(three.groupLevels, 3);
    EXPECT_EQ(three.codeBits, 5);
    EXPECT_EQ(three.codeOffset, 1);
    const QuantClass& nine = quantClasses[2];
    EXPECT_EQ(nine.codeBits, 10);
    EXPECT_EQ(nine.codeOffset, 4);
    const QuantClass& top = quantClasses[16];
    EXPECT_EQ(top.groupLevels, 0);
    EXPECT_EQ(top.codeBits, 16);
    EXPECT_EQ(top.codeOffset, 32767);
    EXPECT_FLOAT_EQ(top.levelFactor, 2.0f / 65535.0f);
}

// The allocation tables are generated from the shared data; check them against it.
TEST(Layer12Tables, AllocationTablesFollowTheData) {
    initLayer12Tables();
    const auto text = readFile(std::string(SLIDESHOW_TABLES_DIR) + "/layer2-allocation.txt");
    std::istringstream in(std::string(text.begin(), text.end()));
    std::string line;
    int table = -1;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.rfind("table ", 0) == 0) {
            int sblimit = 0;
            std::sscanf(line.c_str(), "table %d sblimit %d", &table, &sblimit);
            EXPECT_EQ(layer2AllocTables[table].sblimit, sblimit);
            continue;
        }
        int sb = 0;
        int nbal = 0;
        int used = 0;
        if (line.empty() || line[0] == '#' || std::sscanf(line.c_str(), "%d %d:%n", &sb, &nbal, &used) < 2) {
            continue;
        }
        EXPECT_EQ(layer2AllocTables[table].nbal[sb], nbal);
        std::istringstream levels(line.substr(static_cast<std::size_t>(used)));
        int code = 1;
        int count = 0;
        EXPECT_EQ(layer2AllocTables[table].classes[sb][0], nullptr);
        while (levels >> count) {
            const QuantClass* q = layer2AllocTables[table].classes[sb][code++];
            ASSERT_NE(q, nullptr);
            const int classLevels = q->groupLevels ? q->groupLevels : (1 << q->codeBits) - 1;
            EXPECT_EQ(classLevels, count) << "table " << table << " sb " << sb;
            ++checked;
        }
    }
    EXPECT_GT(checked, 800);
}

TEST(Layer2, ChoosesTheAllocationTable) {
    struct Case {
        int versionShift, kbpsIndex, rateIndex, channels, expected;
    };
    // 128 kbit/s stereo at 48 kHz; 192 stereo at 44.1; 64 stereo at 32; 64 stereo at 44.1;
    // MPEG-2 half rate.
    const Case cases[] = {{0, 8, 1, 2, 0}, {0, 10, 0, 2, 1}, {0, 4, 2, 2, 3},
                          {0, 4, 0, 2, 2}, {1, 8, 0, 2, 4}, {0, 14, 1, 2, 0}};
    for (const Case& c : cases) {
        FrameHeader h;
        h.versionShift = c.versionShift;
        h.bitrateIndex = c.kbpsIndex;
        h.sampleRateIndex = c.rateIndex;
        EXPECT_EQ(layer2AllocTableIndex(h, c.channels), c.expected)
            << c.kbpsIndex << " at rate index " << c.rateIndex;
    }
}

// The input, header and Layer I stages over a stream in memory.
struct Decoded {
    explicit Decoded(std::vector<std::uint8_t> frameBytes) : bytes(std::move(frameBytes)) {
        initLayer12Tables();
        source.open(bytes.data(), static_cast<int>(bytes.size()));
        resetInput(input, source);
    }
    bool readHeader(bool makeReference) {
        return slideshow::readHeader(input, source, reference, header, makeReference);
    }
    // One block: three frames, the first header already read.
    void decodeLayer1Block() {
        for (int p = 0; p < 3; ++p) {
            if (p > 0) {
                readHeader(false);  // a failure leaves bitrateIndex 0: the frame is silent
            }
            input.inputBitPos = decodeLayer1Frame(state, header, input.inputBuffer,
                                                  input.inputBitPos, subbandSamples, 12 * p);
        }
    }
    std::vector<std::uint8_t> bytes;
    MemoryStream source;
    FrameInput input;
    HeaderReference reference;
    FrameHeader header;
    Layer12State state;
    alignas(32) SubbandBlock subbandSamples = {};
};

// The header a frame written with these fields carries, as the header reader gives it.
FrameHeader headerOf(const HeaderFields& f) {
    FrameHeader h;
    h.versionShift = versionShiftTable[f.versionBits];
    h.layer = f.layer;
    h.crcPresent = f.crc;
    h.bitrateIndex = f.bitrateIndex;
    h.sampleRateIndex = f.sampleRateIndex;
    h.padding = f.padding;
    h.mode = f.mode;
    h.modeExtension = f.modeExtension;
    return h;
}

// The stage on one frame's bytes (with room after them for the bit reader).
struct StageFrame {
    explicit StageFrame(std::vector<std::uint8_t> frameBytes) : bytes(std::move(frameBytes)) {
        initLayer12Tables();
        frameEnd = static_cast<int>(8 * bytes.size());
        bytes.resize(bytes.size() + 8, 0);
    }
    std::vector<std::uint8_t> bytes;
    int frameEnd = 0;
    Layer12State state;
    SubbandBlock samples = {};
};

TEST(Layer2, DecodesGroupedCodesWithOneScaleFactorForAllGranules) {
    // Single channel, 48 kHz, 64 kbit/s: table 0. Subband 0 gets the 3-level class.
    HeaderFields f;
    f.sampleRateIndex = 1;
    f.bitrateIndex = 4;
    f.mode = 3;
    BitWriter w;
    writeHeader(w, f);
    const int nbal[27] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2};
    for (int sb = 0; sb < 27; ++sb) {
        w.put(sb == 0 ? 1 : 0, nbal[sb]);
    }
    w.put(2, 2);  // scfsi 2: one scale factor for all parts
    w.put(3, 6);  // 1.0
    for (int g = 0; g < 12; ++g) {
        w.put(g == 0 ? 26 : g == 1 ? 0 : g == 11 ? 5 : 13, 5);
    }
    w.padTo(static_cast<std::size_t>(frameBytes(f)));
    StageFrame d(w.bytes());
    EXPECT_EQ(decodeLayer2Frame(d.state, headerOf(f), d.bytes.data(), 32, d.samples), d.frameEnd);
    const auto& s = d.samples[0];
    const float third = 2.0f / 3.0f;
    for (int j = 0; j < 3; ++j) {
        EXPECT_FLOAT_EQ(s[j][0], third);       // code 26: 1, 1, 1
        EXPECT_FLOAT_EQ(s[3 + j][0], -third);  // code 0: -1, -1, -1
        EXPECT_EQ(s[6 + j][0], 0.0f);          // code 13: 0, 0, 0
    }
    // Code 5 = 2 + 1 x 3: 1, 0, -1 in granule 11, with the same scale factor.
    EXPECT_FLOAT_EQ(s[33][0], third);
    EXPECT_EQ(s[34][0], 0.0f);
    EXPECT_FLOAT_EQ(s[35][0], -third);
    for (int t = 0; t < 36; ++t) {
        for (int sb = 1; sb < 32; ++sb) {
            ASSERT_EQ(s[t][sb], 0.0f);
        }
    }
}

TEST(Layer1, JointStereoSharesSamplesAboveTheBound) {
    HeaderFields f;
    f.layer = 0;
    f.bitrateIndex = 13;  // 14 would make the header bytes FF FF Ex, a run of syncs
    f.mode = 1;
    f.modeExtension = 0;  // bound 4
    BitWriter w;
    writeHeader(w, f);
    for (int sb = 0; sb < 32; ++sb) {
        const int channels = sb < 4 ? 2 : 1;
        for (int ch = 0; ch < channels; ++ch) {
            w.put(sb == 5 ? 3 : 0, 4);
        }
    }
    w.put(3, 6);  // subband 5, left: 1.0
    w.put(6, 6);  // subband 5, right: 0.5
    for (int s = 0; s < 12; ++s) {
        w.put(12, 4);  // v = 12 + 1 - 8 = 5
    }
    w.padTo(static_cast<std::size_t>(frameBytes(f)));
    StageFrame d(w.bytes());
    // Into the second frame's slots: the others stay as they were.
    EXPECT_EQ(decodeLayer1Frame(d.state, headerOf(f), d.bytes.data(), 32, d.samples, 12),
              d.frameEnd);
    const float value = 5.0f * 2.0f / 15.0f;
    for (int t = 12; t < 24; ++t) {
        EXPECT_FLOAT_EQ(d.samples[0][t][5], value);
        EXPECT_FLOAT_EQ(d.samples[1][t][5], value * 0.5f);
        EXPECT_EQ(d.samples[0][t][4], 0.0f);
    }
    for (int t : {0, 11, 24, 35}) {
        for (int ch = 0; ch < 2; ++ch) {
            for (int sb = 0; sb < 32; ++sb) {
                ASSERT_EQ(d.samples[ch][t][sb], 0.0f);
            }
        }
    }
}

TEST(Layer1, SilentFramesDecodeToZeroAndTheBlockEndsAtTheNextFrame) {
    HeaderFields f;
    f.layer = 0;
    f.bitrateIndex = 4;  // 136 bytes: room after the allocation bits
    HeaderFields decoy = f;
    decoy.bitrateIndex = 3;
    HeaderFields marker = f;
    marker.bitrateIndex = 2;
    BitWriter decoyHeader;
    writeHeader(decoyHeader, decoy);
    // The second frame carries a matching header in its padding: a position that fell short
    // of the frame's end would find it.
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 3; ++i) {
        auto frame = silentFrame(f);
        if (i == 1) {
            std::copy(decoyHeader.bytes().begin(), decoyHeader.bytes().end(), frame.end() - 4);
        }
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    const auto last = silentFrame(marker);
    bytes.insert(bytes.end(), last.begin(), last.end());
    Decoded d(bytes);
    for (auto& channel : d.subbandSamples) {
        for (auto& slot : channel) {
            std::fill(std::begin(slot), std::end(slot), 1.0f);
        }
    }
    ASSERT_TRUE(d.readHeader(true));
    d.decodeLayer1Block();
    EXPECT_EQ(d.header.bitrateIndex, 4);
    for (int t = 0; t < 36; ++t) {
        for (int sb = 0; sb < 32; ++sb) {
            ASSERT_EQ(d.subbandSamples[0][t][sb], 0.0f);
            ASSERT_EQ(d.subbandSamples[1][t][sb], 0.0f);
        }
    }
    ASSERT_TRUE(d.readHeader(false));
    EXPECT_EQ(d.header.bitrateIndex, 2);
}

}  // namespace
}  // namespace slideshow::test
