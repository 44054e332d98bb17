// Writing: direct, through the write buffer of a non-seekable stream and through the window
// of a seekable one, and what short write-backs do.
#include <gtest/gtest.h>

#include <vector>

#include "test_streams.h"

namespace slideshow {
namespace {

using testing::countingBytes;
using testing::ReadWriteSeek;
using testing::ScriptedStream;

using Bytes = std::vector<std::uint8_t>;

// Checks where written bytes go and when: straight to the source, into the write buffer of a
// non-seekable stream, or into the read window of a seekable one. The tests set a small buffer,
// write recognisable letters, and compare the recorded raw write counts with the fill and dirty
// fields. Lowering acceptLeft makes the raw writes fall short, which shows which bytes are kept,
// dropped or reported through errorFlag. The final content is mostly compared after a close, flush
// or resize has passed the waiting bytes on.
Bytes letters(int count, std::uint8_t first = 'A') {
    Bytes out;
    for (int i = 0; i < count; ++i) out.push_back(static_cast<std::uint8_t>(first + i));
    return out;
}

// Returns the count the stream accepted, which can be less than the size of `bytes` when raw
// writes fall short.
int put(Stream& s, const Bytes& bytes) { return s.write(bytes.data(), static_cast<int>(bytes.size())); }

TEST(DirectWrite, SeekableWritesMoveAndExtend) {
    ScriptedStream s;
    s.open(ReadWriteSeek, countingBytes(4));
    s.seek(2);
    // Starting at 2 in a 4-byte source, the write replaces two bytes and appends three, so
    // position and length both become 7.
    EXPECT_EQ(put(s, letters(5)), 5);
    EXPECT_EQ(s.position, 7);
    EXPECT_EQ(s.length, 7);
    EXPECT_EQ(s.data, (Bytes{0, 1, 'A', 'B', 'C', 'D', 'E'}));
    // Two of the next three bytes are accepted: the call returns 2, sets the error flag, and moves
    // position and length by 2 only, from 7 to 9.
    s.acceptLeft = 2;
    EXPECT_EQ(put(s, letters(3, 'a')), 2);
    EXPECT_EQ(s.errorFlag, 1);
    EXPECT_EQ(s.position, 9);
    EXPECT_EQ(s.length, 9);
}

TEST(DirectWrite, NeedsTheWritableFlagAndAPositiveCount) {
    ScriptedStream s;
    s.open(testing::ReadSeek, countingBytes(4));
    Bytes bytes = letters(3);
    EXPECT_EQ(s.write(bytes.data(), 3), 0);
    // open() clears the recorded calls, so the check for no raw writes below covers the zero and
    // negative counts; the write without the flag is judged by its return value.
    s.open(StreamWritable);
    EXPECT_EQ(s.write(bytes.data(), 0), 0);
    EXPECT_EQ(s.write(bytes.data(), -2), 0);
    EXPECT_TRUE(s.calls.writes.empty());
    EXPECT_EQ(s.writeCount, 0);
}

TEST(WriteBuffer, SmallWritesWaitLargeOnesGoStraightThrough) {
    ScriptedStream s;
    s.open(StreamWritable);
    ASSERT_EQ(s.setWriteBufferSize(4), 1);
    EXPECT_EQ(put(s, letters(3)), 3);
    EXPECT_TRUE(s.calls.writes.empty());
    EXPECT_EQ(put(s, letters(3, 'D')), 3);  // fills the buffer, passes it on, keeps 2
    EXPECT_EQ(s.calls.writes, (std::vector<int>{4}));
    EXPECT_EQ(s.writeFill, 2);
    EXPECT_EQ(put(s, letters(10, 'a')), 10);  // 2 complete the buffer, 8 go direct
    EXPECT_EQ(s.calls.writes, (std::vector<int>{4, 4, 8}));
    EXPECT_EQ(s.writeFill, 0);
    // writeCount includes bytes as soon as they are accepted, buffered or not: 3 + 3 + 10.
    EXPECT_EQ(s.writeCount, 16);
    EXPECT_EQ(put(s, letters(4, 'x')), 4);  // exactly a buffer's worth waits
    EXPECT_EQ(s.writeFill, 4);
    EXPECT_EQ(s.close(), 0);
    Bytes expected = letters(6);
    for (std::uint8_t b : letters(10, 'a')) expected.push_back(b);
    for (std::uint8_t b : letters(4, 'x')) expected.push_back(b);
    EXPECT_EQ(s.sink, expected);
}

TEST(WriteBuffer, RestGoesDirectOnlyWhenLargerThanTheBuffer) {
    // 2 bytes wait; a write of 2 + rest completes the buffer, passes it on, then either keeps
    // the rest in the emptied buffer or writes it direct.
    struct Case {
        // The bytes left once the first 2 of the write have filled the buffer: 4 equal its
        // capacity and wait, 5 exceed it and go out in one raw write.
        int rest;
        std::vector<int> writes;
        int fill;
    } cases[] = {
        {4, {4}, 4},
        {5, {4, 5}, 0},
    };
    for (const Case& c : cases) {
        ScriptedStream s;
        s.open(StreamWritable);
        ASSERT_EQ(s.setWriteBufferSize(4), 1);
        EXPECT_EQ(put(s, letters(2)), 2);
        EXPECT_EQ(put(s, letters(2 + c.rest, 'a')), 2 + c.rest) << "rest " << c.rest;
        EXPECT_EQ(s.calls.writes, c.writes) << "rest " << c.rest;
        EXPECT_EQ(s.writeFill, c.fill) << "rest " << c.rest;
        EXPECT_EQ(s.close(), 0);
        Bytes expected = letters(2);
        for (std::uint8_t b : letters(2 + c.rest, 'a')) expected.push_back(b);
        EXPECT_EQ(s.sink, expected) << "rest " << c.rest;
    }
}

// Five bytes wait and the sink takes two. Keeping leaves the other three in the buffer, a plain
// flush drops them, and a discard makes no raw write at all; all three return 0.
TEST(WriteBuffer, FlushModes) {
    struct Case {
        int code, result, fillAfter;
        Bytes sunk;
        int rawWrites;
    } cases[] = {
        {CtlFlushWriteKeep, 0, 3, letters(2), 1},
        {CtlFlushWrite, 0, 0, letters(2), 1},
        {CtlDiscardWrite, 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        ScriptedStream s;
        s.open(StreamWritable);
        ASSERT_EQ(s.setWriteBufferSize(8), 1);
        put(s, letters(5));
        s.acceptLeft = 2;
        EXPECT_EQ(s.control(c.code, nullptr, 0), c.result) << "code " << c.code;
        EXPECT_EQ(s.writeFill, c.fillAfter) << "code " << c.code;
        EXPECT_EQ(s.sink, c.sunk) << "code " << c.code;
        EXPECT_EQ(static_cast<int>(s.calls.writes.size()), c.rawWrites) << "code " << c.code;
        EXPECT_EQ(s.errorFlag, 0) << "a short flush sets no flag";
        if (c.code == CtlFlushWriteKeep) {
            s.acceptLeft = 100;
            EXPECT_EQ(s.control(CtlFlushWrite, nullptr, 0), 1);
            EXPECT_EQ(s.sink, letters(5)) << "the kept bytes follow in order";
        }
        // An empty buffer counts as flushed: this returns 1 even after the plain flush case, where
        // acceptLeft is down to 0.
        EXPECT_EQ(s.control(CtlFlushWrite, nullptr, 0), 1) << "nothing waits";
    }
}

TEST(WriteBuffer, ResizeRefusedWhileBytesWait) {
    ScriptedStream s;
    s.open(StreamWritable);
    ASSERT_EQ(s.setWriteBufferSize(16), 1);
    put(s, letters(5));
    s.acceptLeft = 1;
    // The resize first tries to pass the 5 waiting bytes on. One gets out, so the resize is
    // refused and the old capacity stays with the other 4, which the later resize delivers in
    // order.
    EXPECT_EQ(s.setWriteBufferSize(0), 0);
    EXPECT_EQ(s.writeCapacity, 16);
    EXPECT_EQ(s.writeFill, 4);
    s.acceptLeft = 100;
    EXPECT_EQ(s.setWriteBufferSize(2), 1);
    EXPECT_EQ(s.writeFill, 0);
    EXPECT_EQ(s.sink, letters(5));
}

TEST(WriteBuffer, ShortFlushInsideAWriteSetsTheErrorFlag) {
    ScriptedStream s;
    s.open(StreamWritable);
    ASSERT_EQ(s.setWriteBufferSize(4), 1);
    put(s, letters(4));
    s.acceptLeft = 1;
    // The full buffer has to be flushed before anything fits. One byte leaves, one new byte takes
    // its place, and the count stands at 4 + 1 = 5.
    EXPECT_EQ(put(s, letters(3, 'a')), 1);  // one byte made room, one of three fits
    EXPECT_EQ(s.errorFlag, 1);
    EXPECT_EQ(s.writeFill, 4);
    EXPECT_EQ(s.writeCount, 5);
}

// Gives each test a 20-byte source holding 0..19 and an 8-byte window, with the position at 0.
// Writes share this window with reads, so its dirty flag tells whether it holds bytes the source
// lacks.
class WindowWrites : public ::testing::Test {
protected:
    void SetUp() override {
        s.open(ReadWriteSeek, countingBytes(20));
        ASSERT_EQ(s.setReadBufferSize(8), 1);
    }
    ScriptedStream s;
};

TEST_F(WindowWrites, SmallWritesStayInTheWindowUntilClose) {
    EXPECT_EQ(put(s, letters(3)), 3);
    EXPECT_TRUE(s.calls.writes.empty());
    EXPECT_EQ(s.readDirty, 1);
    Bytes next(2);
    // The window holds just the three written bytes, so the read has to continue at source offset
    // 3 without losing them.
    EXPECT_EQ(s.read(next.data(), 2), 2);
    EXPECT_EQ(next, (Bytes{3, 4})) << "a dirty window reads on from the source";
    EXPECT_EQ(s.close(), 0);
    Bytes expected = countingBytes(20);
    expected[0] = 'A', expected[1] = 'B', expected[2] = 'C';
    EXPECT_EQ(s.data, expected);
}

TEST_F(WindowWrites, WritesPastTheWindowEndGoOutInOrder) {
    s.seek(6);
    EXPECT_EQ(put(s, letters(4)), 4);  // clean empty window at 6: stays in it
    // The window covers 6..14 and has room for 4 more bytes. Those complete the 8-byte write-back,
    // and the other 2 start a new window at 14, which puts the position at 16.
    EXPECT_EQ(put(s, letters(6, 'a')), 6);  // cut to the room left, written back, rest kept
    EXPECT_EQ(s.calls.writes, (std::vector<int>{8}));
    EXPECT_EQ(s.position, 16);
    EXPECT_EQ(put(s, letters(7, 'p')), 7);  // extends the stream
    // The length grows with the accepted write, 16 + 7, before close() has written everything
    // back.
    EXPECT_EQ(s.length, 23);
    EXPECT_EQ(s.close(), 0);
    Bytes expected = countingBytes(6);
    for (const Bytes& part : {letters(4), letters(6, 'a'), letters(7, 'p')})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(s.data, expected);
}

TEST_F(WindowWrites, LargeWriteBypassesTheWindowAtThePosition) {
    Bytes first(6);
    s.read(first.data(), 6);  // the window holds 0..8, the source stands at 8
    s.seek(2);
    s.calls.clear();
    // The source stands at 8 but the caller at 2, so the direct write has to move the source back
    // first. The window's old bytes are then stale, which is why it must be empty and based at 12
    // afterwards.
    EXPECT_EQ(put(s, letters(10)), 10);
    EXPECT_EQ(s.calls.writes, (std::vector<int>{10}));
    EXPECT_EQ(s.position, 12);
    EXPECT_EQ(s.readFill, 0);
    EXPECT_EQ(s.readBase, 12);
    Bytes after(2);
    EXPECT_EQ(s.read(after.data(), 2), 2);
    EXPECT_EQ(after, (Bytes{12, 13}));
    Bytes expected = countingBytes(20);
    // The temporary vector lives until the end of the full expression, so its iterator stays valid
    // throughout the copy.
    std::copy_n(letters(10).begin(), 10, expected.begin() + 2);
    EXPECT_EQ(s.data, expected);
}

// The limit is the window's capacity of 8: 7 bytes stay in the window and make it dirty, while 8
// go out in one raw write and leave it clean.
TEST_F(WindowWrites, WritesOfAWindowsWorthBypassIt) {
    struct Case {
        int count;
        std::vector<int> writes;
        int dirty;
    } cases[] = {
        {7, {}, 1},
        {8, {8}, 0},
    };
    for (const Case& c : cases) {
        s.open(ReadWriteSeek, countingBytes(20));
        ASSERT_EQ(s.setReadBufferSize(8), 1);
        s.seek(3);
        s.calls.clear();
        EXPECT_EQ(put(s, letters(c.count)), c.count) << c.count << " bytes";
        EXPECT_EQ(s.calls.writes, c.writes) << c.count << " bytes";
        EXPECT_EQ(s.readDirty, c.dirty) << c.count << " bytes";
        EXPECT_EQ(s.position, 3 + c.count);
        EXPECT_EQ(s.close(), 0);
        Bytes expected = countingBytes(20);
        std::copy_n(letters(c.count).begin(), c.count, expected.begin() + 3);
        EXPECT_EQ(s.data, expected) << c.count << " bytes";
    }
}

// Six bytes are written at the end of a 14-byte source and two get through. Keeping retains the
// other four, so length and position stay 20 and no error is set. The other two codes drop them,
// set the error flag and pull length and position back to the 16 bytes that exist.
TEST_F(WindowWrites, ShortWriteBackModes) {
    struct Case {
        int code, result, fill, dirty, error, length, position;
    } cases[] = {
        {CtlSyncReadKeep, 0, 4, 1, 0, 20, 20},
        {CtlSyncRead, 0, 0, 0, 1, 16, 16},
        {CtlSyncReadDiscard, 0, 0, 0, 1, 16, 16},
    };
    for (const Case& c : cases) {
        s.open(ReadWriteSeek, countingBytes(14));
        ASSERT_EQ(s.setReadBufferSize(8), 1);
        s.seek(14);
        put(s, letters(6));  // the window 14..20 ends the stream
        s.acceptLeft = 2;
        EXPECT_EQ(s.control(c.code, nullptr, 0), c.result) << "code " << c.code;
        EXPECT_EQ(s.readFill, c.fill) << "code " << c.code;
        EXPECT_EQ(s.readDirty, c.dirty) << "code " << c.code;
        EXPECT_EQ(s.errorFlag, c.error) << "code " << c.code;
        EXPECT_EQ(s.length, c.length) << "code " << c.code;
        EXPECT_EQ(s.position, c.position) << "code " << c.code;
        // The window's base plus its cursor must equal the caller's position in all three
        // outcomes; in the keep case that is 16 + 4 = 20.
        EXPECT_EQ(s.readBase + s.readCursor, s.position) << "code " << c.code;
        EXPECT_EQ(s.data.size(), 16u) << "code " << c.code;
        // open() does not reset acceptLeft, so the limit is lifted here rather than carried into
        // the next case.
        s.acceptLeft = 100;
    }
}

TEST_F(WindowWrites, KeptWindowRefusesResizeAndFinishesLater) {
    s.seek(2);
    put(s, letters(5));
    s.acceptLeft = 3;
    // Three of the five dirty bytes get out. The two left block the resize, since removing the
    // window would lose them.
    EXPECT_EQ(s.setReadBufferSize(0), 0);
    EXPECT_EQ(s.readCapacity, 8);
    EXPECT_EQ(s.readFill, 2);
    s.acceptLeft = 100;
    // The resize itself writes the last two bytes back, so the source is complete without a close.
    EXPECT_EQ(s.setReadBufferSize(0), 1);
    Bytes expected = countingBytes(20);
    std::copy_n(letters(5).begin(), 5, expected.begin() + 2);
    EXPECT_EQ(s.data, expected);
}

TEST_F(WindowWrites, WriteAfterAKeptShortWriteBackStaysInsideTheWindow) {
    put(s, letters(7));
    s.acceptLeft = 0;
    // Seven of the window's 8 bytes are taken, so one new byte fits; the other four need a
    // write-back, which the source refuses.
    EXPECT_EQ(put(s, letters(5, 'a')), 1) << "one byte of room, and the window cannot be emptied";
    EXPECT_EQ(s.errorFlag, 1);
    // A failed write-back must not let fill or cursor run past the buffer, or later copies would
    // leave its bounds.
    EXPECT_LE(s.readFill, s.readCapacity);
    EXPECT_LE(s.readCursor, s.readFill);
    s.acceptLeft = 100;
    EXPECT_EQ(s.close(), 0);
    Bytes expected = countingBytes(20);
    std::copy_n(letters(7).begin(), 7, expected.begin());
    // Only the accepted byte reaches the source; offsets from 8 on keep their old values.
    expected[7] = 'a';
    EXPECT_EQ(s.data, expected);
}

}  // namespace
}  // namespace slideshow
