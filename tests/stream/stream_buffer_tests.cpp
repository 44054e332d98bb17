// The read buffer: buffered reads, peeks and seeks, sizing, and handing the window back.
#include <gtest/gtest.h>

#include <vector>

#include "test_streams.h"

namespace slideshow {
namespace {

using testing::countingBytes;
using testing::ReadSeek;
using testing::ReadWriteSeek;
using testing::RecordingMemoryStream;
using testing::ScriptedStream;

using Bytes = std::vector<std::uint8_t>;

// Follows bytes through the read buffer, called the window here, and checks both the data
// delivered and the raw reads and seeks it cost. While the window holds bytes, the raw source
// stands ahead of the caller, and readBase + readCursor must equal the position. A seekable stream
// can give the window up by seeking the source back, whereas a non-seekable one can only keep
// unread bytes or lose them. The helpers build the expected data, and the logged call sizes show
// whether a read was buffered or went direct.
Bytes readBytes(Stream& s, int count) {
    Bytes out(static_cast<std::size_t>(count));
    // Cut to the delivered count, so a short read compares as a shorter vector and a read at the
    // end as an empty one.
    out.resize(static_cast<std::size_t>(s.read(out.data(), count)));
    return out;
}

// Covers from up to but not including to, and is empty when the two are equal.
Bytes range(int from, int to) {
    Bytes out;
    for (int i = from; i < to; ++i) out.push_back(static_cast<std::uint8_t>(i));
    return out;
}

class BufferedMemory : public ::testing::Test {
protected:
    // Can be called again within a test to start over. The log is cleared last so that it holds
    // only the test's own raw calls. A failed ASSERT leaves this helper but not the calling test.
    void openWith(int size, int window) {
        bytes = countingBytes(size);
        stream.open(bytes.data(), size);
        ASSERT_EQ(stream.control(CtlSetReadBufferSize, nullptr, window), 1);
        stream.calls.clear();
    }
    Bytes bytes;
    RecordingMemoryStream stream;
};

// The second read takes byte 3 from the old window, refills it with 4 to 7 and uses two of them,
// so base 4 plus cursor 2 gives position 6.
TEST_F(BufferedMemory, SmallReadsFillTheWindowThenRefillIt) {
    openWith(20, 4);
    EXPECT_EQ(readBytes(stream, 3), range(0, 3));
    EXPECT_EQ(stream.calls.reads, (std::vector<int>{4}));
    EXPECT_EQ(readBytes(stream, 3), range(3, 6));
    EXPECT_EQ(stream.calls.reads, (std::vector<int>{4, 4}));
    EXPECT_EQ(stream.position, 6);
    EXPECT_EQ(stream.readBase + stream.readCursor, stream.position);
}

// The window supplies 16 bytes and the other 84 go straight to the caller. The window is left
// empty with its base at 100, where the next read continues.
TEST_F(BufferedMemory, LargeReadTakesTheWindowThenBypassesIt) {
    openWith(200, 16);
    EXPECT_EQ(readBytes(stream, 100), range(0, 100));
    EXPECT_EQ(stream.calls.reads, (std::vector<int>{16, 84}));
    EXPECT_EQ(stream.control(CtlGetBufferedBytes, nullptr, 0), 0);
    EXPECT_EQ(stream.readFill, 0);
    EXPECT_EQ(stream.readBase, 100);
    EXPECT_EQ(readBytes(stream, 1), range(100, 101));
}

TEST_F(BufferedMemory, RestOfAReadBypassesTheWindowFromABuffersWorthOn) {
    // After the 16 bytes of the window, the rest goes direct when it is at least 16 bytes and
    // refills the window otherwise.
    struct Case {
        // Rest 15 refills the window at base 16 and leaves the cursor at 15, position 31. Rest 16
        // logs the same raw reads, but the second one went to the caller, so only the empty window
        // tells the two apart.
        int rest;
        std::vector<int> reads;
        int fill, cursor;
    } cases[] = {
        {15, {16, 16}, 16, 15},
        {16, {16, 16}, 0, 0},
        {17, {16, 17}, 0, 0},
    };
    for (const Case& c : cases) {
        openWith(200, 16);
        EXPECT_EQ(readBytes(stream, 16 + c.rest), range(0, 16 + c.rest)) << "rest " << c.rest;
        EXPECT_EQ(stream.calls.reads, c.reads) << "rest " << c.rest;
        EXPECT_EQ(stream.readFill, c.fill) << "rest " << c.rest;
        EXPECT_EQ(stream.readCursor, c.cursor) << "rest " << c.rest;
        EXPECT_EQ(stream.readBase + stream.readCursor, stream.position) << "rest " << c.rest;
    }
}

TEST_F(BufferedMemory, ShortBufferedReadSetsEndFlagAndFills) {
    openWith(10, 4);
    stream.control(CtlSetFillByte, nullptr, 0xEE);
    stream.seek(7);
    Bytes out(6, 0);
    EXPECT_EQ(stream.read(out.data(), 6), 3);
    EXPECT_EQ(out, (Bytes{7, 8, 9, 0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(stream.endFlag, 1);
    EXPECT_EQ(stream.position, 10);
    EXPECT_EQ(stream.control(CtlReadEnded, nullptr, 0), 1);
}

TEST_F(BufferedMemory, DiscardGoesThroughTheWindow) {
    openWith(1000, 64);
    EXPECT_EQ(stream.read(nullptr, 600), 600);
    // The data repeats every 256 bytes, so positions 600 and 601 hold 88 and 89.
    EXPECT_EQ(readBytes(stream, 2), (Bytes{600 % 256, 601 % 256}));
}

// The window covers 0 to 7 and stays valid, so these seeks only move the cursor. One raw read
// serves the whole test.
TEST_F(BufferedMemory, SeekInsideTheWindowCostsNoRawSeek) {
    openWith(20, 8);
    readBytes(stream, 2);
    EXPECT_EQ(stream.seek(6), 6);
    EXPECT_EQ(stream.seek(0), 0);
    EXPECT_EQ(stream.skip(7), 7);
    EXPECT_TRUE(stream.calls.seeks.empty());
    EXPECT_EQ(stream.readCursor, 7);
    EXPECT_EQ(readBytes(stream, 1), range(7, 8));
    EXPECT_EQ(stream.calls.reads, (std::vector<int>{8}));
}

// The target is clamped before the raw seek, so 50 reaches the source as 20. Unlike an unbuffered
// stream, a buffered one stops at the end here instead of rewinding. Each case leaves a new window
// or none, so the next target is outside it again; 8, for example, lies before the window read at
// 15.
TEST_F(BufferedMemory, SeekOutsideTheWindowIsOneRawSeekClampedToTheLength) {
    openWith(20, 8);
    readBytes(stream, 2);
    struct Case {
        int target, expected;
    } cases[] = {{15, 15}, {8, 8}, {50, 20}, {-4, 0}};
    for (const Case& c : cases) {
        stream.calls.clear();
        EXPECT_EQ(stream.seek(c.target), c.expected) << "target " << c.target;
        EXPECT_EQ(stream.calls.seeks, (std::vector<int>{c.expected})) << "target " << c.target;
        EXPECT_EQ(stream.readFill, 0);
        EXPECT_EQ(readBytes(stream, 1), range(c.expected, std::min(c.expected + 1, 20)));
    }
}

// The four bytes lie in the window already, so stepping back is a cursor move and needs no raw
// seek.
TEST_F(BufferedMemory, PeekReadsAndStepsBackInsideTheWindow) {
    openWith(20, 8);
    readBytes(stream, 1);
    Bytes out(4, 0);
    EXPECT_EQ(stream.peek(out.data(), 4), 4);
    EXPECT_EQ(out, range(1, 5));
    EXPECT_EQ(stream.position, 1);
    EXPECT_TRUE(stream.calls.seeks.empty());
}

TEST_F(BufferedMemory, ReleasingTheWindowLetsItsBytesBeReadAgain) {
    openWith(20, 8);
    EXPECT_EQ(readBytes(stream, 2), range(0, 2));
    // The source has already been read up to 8 while the caller stands at 2. It has to be moved
    // back when the window goes, or the next read would skip bytes 2 to 7.
    EXPECT_EQ(stream.setReadBufferSize(0), 1);
    EXPECT_EQ(stream.readBuffer, nullptr);
    EXPECT_EQ(stream.readCapacity, 0);
    EXPECT_EQ(readBytes(stream, 3), range(2, 5));
    // Resizing in the middle of a window keeps the stream in step too.
    ASSERT_EQ(stream.setReadBufferSize(6), 1);
    EXPECT_EQ(readBytes(stream, 1), range(5, 6));
    ASSERT_EQ(stream.setReadBufferSize(40), 1);
    EXPECT_EQ(readBytes(stream, 4), range(6, 10));
}

// CtlFinishReading belongs in this list because a seekable stream stays readable after it.
TEST_F(BufferedMemory, SyncControlsEmptyTheWindowAndKeepTheStreamInStep) {
    for (int code : {CtlSyncReadKeep, CtlSyncRead, CtlSyncReadDiscard, CtlFinishReading}) {
        openWith(20, 8);
        readBytes(stream, 3);
        EXPECT_EQ(stream.control(code, nullptr, 0), 1) << "code " << code;
        EXPECT_EQ(stream.readFill, 0);
        EXPECT_EQ(readBytes(stream, 2), range(3, 5)) << "code " << code;
    }
}

// Up to 8 bytes fit in the stream's own readSmall array; from 9 on the buffer lies elsewhere.
TEST(ReadBufferSizing, SmallBuffersUseTheInlineStorage) {
    struct Case {
        int size;
        bool inlineStorage;
    } cases[] = {{1, true}, {8, true}, {9, false}, {4096, false}};
    for (const Case& c : cases) {
        ScriptedStream s;
        s.open(ReadSeek, countingBytes(10));
        ASSERT_EQ(s.setReadBufferSize(c.size), 1);
        EXPECT_EQ(s.readCapacity, c.size);
        EXPECT_EQ(s.readBuffer == s.readSmall, c.inlineStorage) << "size " << c.size;
        EXPECT_EQ(s.control(CtlGetReadBufferSize, nullptr, 0), c.size);
        EXPECT_EQ(readBytes(s, 10), range(0, 10));
    }
}

// A seekable stream uses its read window for both directions, so the general size code sets that
// one. Opening again also drops the write buffer of 6 left by the first part.
TEST(ReadBufferSizing, BufferSizeCodeSizesTheReadSideOnlyWhenSeekable) {
    ScriptedStream s;
    s.open(StreamReadable | StreamWritable);
    EXPECT_EQ(s.control(CtlSetBufferSize, nullptr, 6), 1);
    EXPECT_EQ(s.writeCapacity, 6);
    EXPECT_EQ(s.readCapacity, 0);
    EXPECT_EQ(s.control(CtlGetBufferSize, nullptr, 0), 6);
    s.open(ReadWriteSeek);
    EXPECT_EQ(s.control(CtlSetBufferSize, nullptr, 12), 1);
    EXPECT_EQ(s.readCapacity, 12);
    EXPECT_EQ(s.writeCapacity, 0);
    EXPECT_EQ(s.control(CtlGetBufferSize, nullptr, 0), 12);
}

// One byte read leaves three waiting, and a source that cannot seek could not deliver them again.
// Both releasing and resizing are therefore refused until they are consumed.
TEST(ReadBufferSizing, RefusedWhileUnreadInputWaits) {
    ScriptedStream s;
    s.open(StreamReadable, countingBytes(10));
    ASSERT_EQ(s.setReadBufferSize(4), 1);
    readBytes(s, 1);
    EXPECT_EQ(s.setReadBufferSize(0), 0);
    EXPECT_EQ(s.setReadBufferSize(16), 0);
    EXPECT_EQ(s.readCapacity, 4);
    EXPECT_EQ(s.control(CtlSyncRead, nullptr, 0), 0) << "mode 1 keeps unread input";
    EXPECT_EQ(readBytes(s, 3), range(1, 4));
    EXPECT_EQ(s.setReadBufferSize(0), 1) << "consumed input does not hold the buffer";
    EXPECT_EQ(readBytes(s, 2), range(4, 6));
    EXPECT_EQ(s.setReadBufferSize(-1), 0);
}

TEST(NonSeekableReadBuffer, ReadsOnPastAFullBuffer) {
    ScriptedStream s;
    s.open(StreamReadable, countingBytes(40));
    ASSERT_EQ(s.setReadBufferSize(8), 1);
    Bytes all;
    for (int i = 0; i < 10; ++i) {
        Bytes piece = readBytes(s, 3);
        all.insert(all.end(), piece.begin(), piece.end());
    }
    // Thirty bytes have been read out of four fills of 8, so 2 are left. The direct read asks for
    // 18 but gets the last 8, which sets the end flag.
    Bytes big = readBytes(s, 20);  // 2 from the buffer, 18 direct
    all.insert(all.end(), big.begin(), big.end());
    EXPECT_EQ(all, range(0, 40));
    EXPECT_EQ(s.endFlag, 1);
    EXPECT_EQ(s.calls.reads.back(), 18);
}

TEST(NonSeekableReadBuffer, PeekMovesUnreadBytesToTheFront) {
    ScriptedStream s;
    s.open(StreamReadable, countingBytes(10));
    ASSERT_EQ(s.setReadBufferSize(4), 1);
    readBytes(s, 1);
    s.calls.clear();
    Bytes out(6, 0xAA);
    EXPECT_EQ(s.peek(out.data(), 3), 3);
    EXPECT_TRUE(s.calls.reads.empty()) << "three bytes are already buffered";
    // Three unread bytes are moved to the front and one more is fetched behind them, so the cursor
    // returns to 0.
    EXPECT_EQ(s.peek(out.data(), 4), 4);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), range(1, 5));
    EXPECT_EQ(s.calls.reads, (std::vector<int>{1}));
    EXPECT_EQ(s.readCursor, 0);
    EXPECT_EQ(s.endFlag, 0);

    s.control(CtlSetFillByte, nullptr, 0x33);
    EXPECT_EQ(s.peek(out.data(), 6), 4) << "no more than a buffer can be peeked";
    EXPECT_EQ(out, (Bytes{1, 2, 3, 4, 0x33, 0x33}));
    // Set because the peek came up short of six, although the source still has bytes to give.
    EXPECT_EQ(s.endFlag, 1);
    EXPECT_EQ(s.position, 1);
    EXPECT_EQ(readBytes(s, 9), range(1, 10));
}

// The keep mode answers 0 and leaves the three bytes alone. The discard mode loses 1 to 3, so
// reading resumes at 4, where the source stands.
TEST(NonSeekableReadBuffer, DiscardModeDropsUnreadInput) {
    ScriptedStream s;
    s.open(StreamReadable, countingBytes(10));
    ASSERT_EQ(s.setReadBufferSize(4), 1);
    readBytes(s, 1);
    EXPECT_EQ(s.control(CtlSyncReadKeep, nullptr, 0), 0);
    EXPECT_EQ(s.control(CtlGetBufferedBytes, nullptr, 0), 3);
    EXPECT_EQ(s.control(CtlSyncReadDiscard, nullptr, 0), 0) << "input was dropped";
    EXPECT_EQ(s.control(CtlGetBufferedBytes, nullptr, 0), 0);
    EXPECT_EQ(readBytes(s, 2), range(4, 6));
}

}  // namespace
}  // namespace slideshow
