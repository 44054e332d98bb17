// Bit access: reading bytes, skipping and aligning bits, writing bits in both orders.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "test_streams.h"

namespace slideshow {
namespace {

using testing::countingBytes;
using testing::ReadWriteSeek;
using testing::RecordingMemoryStream;
using testing::ScriptedStream;

using Bytes = std::vector<std::uint8_t>;
using BitWrites = std::vector<std::pair<unsigned, int>>;  // value, count

// Checks bit-level access on both kinds of stream, which keep a partly used byte in different
// ways. A seekable stream stays positioned on that byte and remembers a bit offset, while a
// non-seekable one has already fetched it, so its position is one further and the byte is kept
// aside. Bit writes follow the same split: seekable streams merge into the byte in place, and the
// others collect bits until a byte is complete. One table of write cases runs through both paths
// and must give the same bytes. After the last bits, flushBits has to run to complete an
// unfinished byte.
TEST(ReadByte, GivesTheByteOrMinusOneAtTheEnd) {
    // 0xFF must come back as 255, distinct from the -1 that marks the end.
    Bytes bytes = {0, 0xFF};
    RecordingMemoryStream s;
    s.open(bytes.data(), 2);
    EXPECT_EQ(s.readByte(), 0);
    EXPECT_EQ(s.readByte(), 0xFF);
    EXPECT_EQ(s.readByte(), -1);
    EXPECT_EQ(s.endFlag, 1);
}

// The skip works on the whole bit position, rounding down to a byte. From byte 2, bit 16, a skip
// of 13 reaches bit 29, which is byte 3, offset 5; a skip of -1 reaches bit 15, which is byte 1,
// offset 7.
TEST(SkipBits, SeekableStaysOnTheByteHoldingTheNextBit) {
    struct Case {
        int count, position, offset;
    } cases[] = {{0, 2, 0}, {3, 2, 3}, {8, 3, 0}, {13, 3, 5}, {-1, 1, 7}, {-8, 1, 0}};
    Bytes bytes = countingBytes(10);
    for (const Case& c : cases) {
        RecordingMemoryStream s;
        s.open(bytes.data(), 10);
        s.seek(2);
        EXPECT_EQ(s.skipBits(c.count), c.position) << "skip " << c.count;
        EXPECT_EQ(s.readBitOffset, c.offset) << "skip " << c.count;
    }
}

// Skipping 13 bits from byte 2 ends inside byte 3, which has then been fetched: position 4, offset
// 5, and the byte's value 3 kept in readPartialByte. A skip that ends on a boundary keeps no byte,
// and a negative skip is ignored because the source cannot go back.
TEST(SkipBits, NonSeekableFetchesThePartlyUsedByte) {
    struct Case {
        int count, position, offset, partial;
    } cases[] = {{0, 2, 0, 0}, {-4, 2, 0, 0}, {3, 3, 3, 2}, {8, 3, 0, 0}, {13, 4, 5, 3}, {16, 4, 0, 0}};
    for (const Case& c : cases) {
        ScriptedStream s;
        s.open(StreamReadable, countingBytes(10));
        s.read(nullptr, 2);
        EXPECT_EQ(s.skipBits(c.count), c.position) << "skip " << c.count;
        EXPECT_EQ(s.readBitOffset, c.offset) << "skip " << c.count;
        EXPECT_EQ(s.readPartialByte, c.partial) << "skip " << c.count;
    }
}

TEST(SkipBits, SkipsAcrossTheFetchedByteAndAligns) {
    ScriptedStream s;
    s.open(StreamReadable, countingBytes(10));
    s.skipBits(3);  // fetches byte 0
    // These five bits finish byte 0, which was already counted in the position, so the position
    // stays at 1.
    EXPECT_EQ(s.skipBits(5), 1);
    EXPECT_EQ(s.readBitOffset, 0);
    s.skipBits(3);  // fetches byte 1
    EXPECT_EQ(s.skipBits(13), 3);  // the rest of byte 1, all of byte 2
    EXPECT_EQ(s.readBitOffset, 0);
    EXPECT_EQ(s.readByte(), 3);
}

TEST(AlignToByte, DoesNothingOnABoundaryAndSkipsTheRestOtherwise) {
    Bytes bytes = countingBytes(10);
    RecordingMemoryStream m;
    m.open(bytes.data(), 10);
    m.seek(4);
    EXPECT_EQ(m.alignToByte(), 4);
    m.skipBits(3);
    EXPECT_EQ(m.alignToByte(), 5);
    EXPECT_EQ(m.readBitOffset, 0);
    EXPECT_EQ(m.readByte(), 5);

    ScriptedStream s;
    s.open(StreamReadable, countingBytes(10));
    EXPECT_EQ(s.alignToByte(), 0);
    EXPECT_TRUE(s.calls.reads.empty());
    s.skipBits(3);
    // The fetched byte is already behind the position, so aligning only drops its unused bits. On
    // the seekable stream above, the same call has to move on by one.
    EXPECT_EQ(s.alignToByte(), 1);
    EXPECT_EQ(s.readByte(), 1);
}

// On a byte boundary there is nothing to complete and the position stays put. The call answers 1
// here even though the stream is not writable.
TEST(FlushBits, SeekableStepsPastAPartlyUsedByte) {
    Bytes bytes = countingBytes(10);
    RecordingMemoryStream m;
    m.open(bytes.data(), 10);
    EXPECT_EQ(m.flushBits(), 1);
    EXPECT_EQ(m.position, 0);
    m.skipBits(1);
    EXPECT_EQ(m.flushBits(), 1);
    EXPECT_EQ(m.position, 1);
    EXPECT_EQ(m.readBitOffset, 0);
}

// The writes are made in order, then flushed, and must produce the expected bytes. Order 0 fills a
// byte from its top bit, order 1 from its bottom bit; padOnes sets what fills the unused bits of
// the last byte.
struct BitCase {
    const char* name;
    int order;
    bool padOnes;
    BitWrites writes;
    Bytes expected;
};

// Writing 1, 0 and 101 gives 10101 and three zero pad bits, 0xA8, from the top; from the bottom,
// the 5 lands at bits 2 to 4, so 1 + 20 = 0x15. Three bits followed by 32 ones take 35 bits, so
// the fifth byte holds three ones and five pad bits, 0xE0.
const BitCase bitCases[] = {
    {"msb first", 0, false, {{1, 1}, {0, 1}, {5, 3}}, {0xA8}},
    {"lsb first", 1, false, {{1, 1}, {0, 1}, {5, 3}}, {0x15}},
    {"msb across bytes", 0, false, {{0xABC, 12}, {0xD, 4}}, {0xAB, 0xCD}},
    {"lsb across bytes", 1, false, {{0xABC, 12}, {0xD, 4}}, {0xBC, 0xDA}},
    {"msb padded with ones", 0, true, {{0, 3}}, {0x1F}},
    {"lsb padded with ones", 1, true, {{0, 3}}, {0xF8}},
    {"msb whole word", 0, false, {{0x12345678, 32}}, {0x12, 0x34, 0x56, 0x78}},
    {"lsb whole word", 1, false, {{0x12345678, 32}}, {0x78, 0x56, 0x34, 0x12}},
    {"msb word after three bits", 0, false, {{5, 3}, {0xFFFFFFFF, 32}}, {0xBF, 0xFF, 0xFF, 0xFF, 0xE0}},
    {"only the low bits count", 0, false, {{0xFF, 2}, {0, 6}}, {0xC0}},
    {"nothing written", 0, true, {{7, 0}}, {}},
};

// CtlSetBitOrder picks the side by the stream's flags, so the same call serves the non-seekable
// and the seekable test.
void prepare(Stream& s, const BitCase& c) {
    s.control(CtlSetBitOrder, nullptr, c.order);
    s.control(CtlSetPadBit, nullptr, c.padOnes ? 1 : 0);
}

TEST(WriteBits, NonSeekableCompletesBytesInTheChosenOrder) {
    for (const BitCase& c : bitCases) {
        // A buffer of 3 is smaller than the longest expected output of five bytes, so that case
        // also has to drain the buffer midway.
        for (int buffer : {0, 3}) {
            ScriptedStream s;
            s.open(StreamWritable);
            s.setWriteBufferSize(buffer);
            prepare(s, c);
            for (auto [value, count] : c.writes) EXPECT_EQ(s.writeBits(value, count), 1) << c.name;
            EXPECT_EQ(s.flushBits(), 1) << c.name;
            EXPECT_EQ(s.writeBitCount, 0) << c.name;
            // Completed bytes may still wait in the write buffer, so they are pushed to the sink
            // before the comparison.
            s.control(CtlFlushWrite, nullptr, 0);
            EXPECT_EQ(s.sink, c.expected) << c.name << ", write buffer " << buffer;
        }
    }
}

TEST(WriteBits, SeekableWritesTheSameBytes) {
    for (const BitCase& c : bitCases) {
        for (int window : {0, 4}) {
            ScriptedStream s;
            s.open(ReadWriteSeek);
            s.setReadBufferSize(window);
            prepare(s, c);
            for (auto [value, count] : c.writes) EXPECT_EQ(s.writeBits(value, count), 1) << c.name;
            s.flushBits();
            // The stream starts out empty, so these writes happen at its end; that must not leave
            // the end flag set.
            EXPECT_EQ(s.endFlag, 0) << c.name;
            // With a window, written bytes may reach the data only on close, so the comparison
            // comes after it.
            s.close();
            EXPECT_EQ(s.data, c.expected) << c.name << ", window " << window;
        }
    }
}

// Bits around the written ones must survive. 0x0F becomes 101 01111; after two skipped bits, 011
// fills the rest of byte 0, giving 10101011 or 0xAB. The last 0 replaces the top bit of 0xF0,
// giving 0x70.
TEST(WriteBits, SeekableMergesIntoExistingBytes) {
    ScriptedStream s;
    s.open(ReadWriteSeek, {0x0F, 0xF0});
    EXPECT_EQ(s.writeBits(0b101, 3), 1);
    EXPECT_EQ(s.position, 0);
    EXPECT_EQ(s.readBitOffset, 3);
    s.skipBits(2);
    EXPECT_EQ(s.writeBits(0b0110, 4), 1);
    EXPECT_EQ(s.position, 1) << "back on the partly written byte";
    EXPECT_EQ(s.readBitOffset, 1);
    EXPECT_EQ(s.data, (Bytes{0xAB, 0x70}));
    EXPECT_EQ(s.length, 2);
}

// A count must lie between 0 and 32. Anything else is refused before a bit is collected or a raw
// write is made.
TEST(WriteBits, RefusedWithoutWritableFlagOrWithTooManyBits) {
    Bytes bytes = countingBytes(4);
    RecordingMemoryStream m;
    m.open(bytes.data(), 4);
    EXPECT_EQ(m.writeBits(1, 1), 0);
    EXPECT_EQ(m.flushBits(), 1);

    ScriptedStream s;
    s.open(StreamWritable);
    EXPECT_EQ(s.writeBits(1, 33), 0);
    EXPECT_EQ(s.writeBits(1, -1), 0);
    EXPECT_EQ(s.writeBitCount, 0);
    EXPECT_TRUE(s.calls.writes.empty());
}

TEST(WriteBits, ShortWriteAnswersZeroAndSetsTheErrorFlag) {
    ScriptedStream s;
    s.open(StreamWritable);
    // The sink takes one more byte, so 0xAB goes out and 0xCD does not.
    s.acceptLeft = 1;
    EXPECT_EQ(s.writeBits(0xABCD, 16), 0);
    EXPECT_EQ(s.errorFlag, 1);
    EXPECT_EQ(s.sink, (Bytes{0xAB}));
}

}  // namespace
}  // namespace slideshow
