// Reads, peeks, seeks, discards and the fill byte on a MemoryStream without buffers.
#include <gtest/gtest.h>

#include <vector>

#include "test_streams.h"

namespace slideshow {
namespace {

using testing::countingBytes;
using testing::RecordingMemoryStream;

// Checks how an unbuffered MemoryStream moves through a block of memory, using bytes whose value
// equals their index so that the data read shows where the source stands. Each fixture test starts
// with a fresh stream open at position 0, drives it with reads, peeks, seeks or control codes, and
// then looks at the position, length and end flag they share. The recording subclass also logs the
// sizes asked of the raw read, which shows whether a refused call reached the source and how a
// discard is split. The discard test opens its own streams because its blocks differ in size.
class TenBytes : public ::testing::Test {
protected:
    void SetUp() override { stream.open(bytes.data(), static_cast<int>(bytes.size())); }
    // Declared before the stream so that the block is destroyed after it.
    std::vector<std::uint8_t> bytes = countingBytes(10);
    RecordingMemoryStream stream;
};

TEST_F(TenBytes, OpensReadableAndSeekable) {
    EXPECT_EQ(stream.getFlags(), StreamOpen | StreamReadable | StreamSeekable);
    EXPECT_EQ(stream.control(CtlGetLength, nullptr, 0), 10);
    EXPECT_EQ(stream.control(CtlGetPosition, nullptr, 0), 0);
    EXPECT_EQ(stream.control(CtlGetFillByte, nullptr, 0), -1);
}

TEST_F(TenBytes, ReadsUntilTheEndThenSetsTheEndFlag) {
    std::uint8_t out[10] = {};
    EXPECT_EQ(stream.read(out, 4), 4);
    EXPECT_EQ(stream.position, 4);
    EXPECT_EQ(stream.control(CtlGetEndFlag, nullptr, 0), 0);
    // Only six bytes are left after the first four, so the answer is short and the position stops
    // at 10.
    EXPECT_EQ(stream.read(out, 10), 6);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 6), (std::vector<std::uint8_t>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(stream.position, 10);
    EXPECT_EQ(stream.read(out, 1), 0);
    // Taking the flag answers it and clears it, which is why the second take gives 0.
    EXPECT_EQ(stream.control(CtlTakeEndFlag, nullptr, 0), 1);
    EXPECT_EQ(stream.control(CtlTakeEndFlag, nullptr, 0), 0);
}

// A count of zero or less is turned away before the raw read, with or without a buffer, so the
// position, the end flag and the 0xAA marker all survive.
TEST_F(TenBytes, EmptyAndNegativeReadsChangeNothing) {
    std::uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    for (int count : {0, -1, -1000}) {
        EXPECT_EQ(stream.read(out, count), 0);
        EXPECT_EQ(stream.read(nullptr, count), 0);
        EXPECT_EQ(stream.peek(out, count), 0);
    }
    EXPECT_EQ(stream.position, 0);
    EXPECT_EQ(stream.endFlag, 0);
    EXPECT_TRUE(stream.calls.reads.empty());
    EXPECT_EQ(out[0], 0xAA);
}

TEST_F(TenBytes, PeekDeliversWithoutConsuming) {
    stream.seek(2);
    std::uint8_t out[4] = {};
    EXPECT_EQ(stream.peek(out, 4), 4);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 4), (std::vector<std::uint8_t>{2, 3, 4, 5}));
    EXPECT_EQ(stream.position, 2);
    EXPECT_EQ(stream.endFlag, 0);
    // A peek past the end is short and sets the end flag, still without moving.
    std::uint8_t tail[12] = {};
    EXPECT_EQ(stream.peek(tail, 12), 8);
    EXPECT_EQ(stream.position, 2);
    EXPECT_EQ(stream.endFlag, 1);
}

// Targets from 0 to the length are taken as they are, the end itself included. A negative target
// becomes 0, and one past the end also goes to 0 rather than to the end, so 11 on ten bytes
// rewinds.
TEST_F(TenBytes, SeeksClampBelowAndRewindPastTheEnd) {
    struct Case {
        int from, target, expected;
    } cases[] = {
        {3, -5, 0}, {3, 10, 10}, {3, 11, 0}, {3, 7, 7}, {0, 0, 0}, {10, 1000, 0},
    };
    for (const Case& c : cases) {
        stream.seek(c.from);
        EXPECT_EQ(stream.seek(c.target), c.expected) << "seek from " << c.from << " to " << c.target;
        EXPECT_EQ(stream.position, c.expected);
        std::uint8_t byte = 0xAA;
        // At position 10 there is no byte left to compare.
        if (c.expected < 10) {
            EXPECT_EQ(stream.read(&byte, 1), 1);
            EXPECT_EQ(byte, c.expected) << "the source follows the position";
        }
    }
}

// The target is the current position plus the count: 4 - 1 = 3, then 3 - 10 = -7, which clamps to
// 0.
TEST_F(TenBytes, SkipIsRelative) {
    EXPECT_EQ(stream.skip(4), 4);
    EXPECT_EQ(stream.skip(-1), 3);
    EXPECT_EQ(stream.skip(-10), 0);
}

// With no read buffer, no bytes can wait between source and caller, so CtlReadEnded has to agree
// with CtlAtEnd.
TEST_F(TenBytes, ReadEndedFollowsAtEnd) {
    for (int at : {0, 5, 9, 10}) {
        stream.seek(at);
        int atEnd = stream.control(CtlAtEnd, nullptr, 0);
        EXPECT_EQ(atEnd, at == 10 ? 1 : 0);
        EXPECT_EQ(stream.control(CtlReadEnded, nullptr, 0), atEnd);
        EXPECT_EQ(stream.control(CtlGetRemaining, nullptr, 0), 10 - at);
        EXPECT_EQ(stream.control(CtlGetRemainingToo, nullptr, 0), 10 - at);
    }
}

// The answer counts delivered bytes only. What lies behind them in the caller's buffer stays
// untouched until a fill byte is set.
TEST_F(TenBytes, FillByteCompletesAShortRead) {
    stream.seek(6);
    std::uint8_t out[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(stream.read(out, 8), 4);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 8),
              (std::vector<std::uint8_t>{6, 7, 8, 9, 0xAA, 0xAA, 0xAA, 0xAA}));

    // The old value -1 means no filling, which leaves 0 usable as a fill byte. Eight bytes asked
    // at position 6 then give 6 to 9 and four zeros.
    EXPECT_EQ(stream.control(CtlSetFillByte, nullptr, 0), -1);
    stream.seek(6);
    EXPECT_EQ(stream.read(out, 8), 4);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 8), (std::vector<std::uint8_t>{6, 7, 8, 9, 0, 0, 0, 0}));
    // A peek fills the same way.
    stream.seek(8);
    std::uint8_t peeked[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(stream.peek(peeked, 4), 2);
    EXPECT_EQ(std::vector<std::uint8_t>(peeked, peeked + 4), (std::vector<std::uint8_t>{8, 9, 0, 0}));
}

TEST_F(TenBytes, UnknownControlCodesAnswerZeroAndChangeNothing) {
    stream.seek(3);
    for (int code : {5, 6, 7, 8, 35, 40, 41, 45, 48, 51, 1000, 4096, -1, -1000}) {
        // A real pointer and a nonzero value are passed so that a code that did use its arguments
        // would have something to act on.
        EXPECT_EQ(stream.control(code, &stream, 123), 0) << "code " << code;
    }
    EXPECT_EQ(stream.position, 3);
    EXPECT_EQ(stream.getFlags(), StreamOpen | StreamReadable | StreamSeekable);
    EXPECT_EQ(stream.control(CtlGetFillByte, nullptr, 0), -1);
}

// Opening again must drop the state of the earlier block: four consumed bytes and a fill byte of 7
// turn into position 0 and no fill byte.
TEST_F(TenBytes, OpensAgainOnAnotherBlock) {
    stream.read(nullptr, 4);
    stream.control(CtlSetFillByte, nullptr, 7);
    std::vector<std::uint8_t> other = {42, 43};
    EXPECT_EQ(stream.open(other.data(), 2), 0);
    EXPECT_EQ(stream.position, 0);
    EXPECT_EQ(stream.length, 2);
    EXPECT_EQ(stream.control(CtlGetFillByte, nullptr, 0), -1);
    EXPECT_EQ(stream.readByte(), 42);
}

TEST_F(TenBytes, CloseMarksClosedAndReadsNothingMore) {
    stream.seek(4);
    EXPECT_EQ(stream.close(), 0);
    EXPECT_EQ(stream.getFlags(), 0u);
    EXPECT_EQ(stream.position, 0);
    EXPECT_EQ(stream.length, 0);
    std::uint8_t out[2];
    EXPECT_EQ(stream.read(out, 2), 0);
    EXPECT_EQ(stream.seek(3), 0);
    EXPECT_EQ(stream.close(), 0);
}

// A null buffer makes read discard, in raw reads of at most 256 bytes: 600 is 256 + 256 + 88. With
// 300 bytes the second chunk delivers only 44, so the loop stops there and never asks for the last
// 88. An exact 256 causes no extra empty read.
TEST(MemoryStreamDiscard, DiscardsInChunksOf256AndStopsAtAShortChunk) {
    struct Case {
        int size, count, expected;
        std::vector<int> asked;
    } cases[] = {
        {1000, 600, 600, {256, 256, 88}},
        {300, 600, 300, {256, 256}},
        {1000, 256, 256, {256}},
        {10, 5, 5, {5}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = countingBytes(c.size);
        RecordingMemoryStream stream;
        stream.open(bytes.data(), c.size);
        EXPECT_EQ(stream.read(nullptr, c.count), c.expected) << c.size << " bytes, discard " << c.count;
        EXPECT_EQ(stream.position, c.expected);
        EXPECT_EQ(stream.calls.reads, c.asked);
        EXPECT_EQ(stream.endFlag, c.expected < c.count ? 1 : 0);
    }
}

}  // namespace
}  // namespace slideshow
