// Arguments out of range: negative and huge counts, null buffers and blocks. Nothing may be
// read or written outside a buffer (the sanitizer build checks the accesses).
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "test_streams.h"

namespace slideshow {
namespace {

using testing::countingBytes;
using testing::RecordingMemoryStream;
using testing::ScriptedStream;

using Bytes = std::vector<std::uint8_t>;

// Pushes extreme arguments through reads, seeks, skips, sizing and opening, to pin down which are
// refused, which are clamped and which mean something special. Most tests compare exact results;
// where the outcome depends on the window, they only require the position to stay within the
// stream and the bit offset within 0 to 7. Several run with and without a read buffer, because the
// two paths do their own limiting.
TEST(StreamBounds, HugeCountsDeliverOnlyWhatTheStreamHolds) {
    Bytes bytes = countingBytes(10);
    // The sizes stand for no window, one smaller than the stream and one larger.
    for (int window : {0, 4, 16}) {
        RecordingMemoryStream s;
        s.open(bytes.data(), 10);
        ASSERT_EQ(s.setReadBufferSize(window), 1);
        // The buffer is far smaller than the count passed. This works only because no fill byte is
        // set: filling would go on up to the asked count. out[10] shows that nothing was written
        // behind the ten bytes.
        Bytes out(64, 0xAA);
        EXPECT_EQ(s.read(out.data(), INT_MAX), 10) << "window " << window;
        EXPECT_EQ(Bytes(out.begin(), out.begin() + 10), bytes);
        EXPECT_EQ(out[10], 0xAA);
        s.seek(4);
        EXPECT_EQ(s.peek(out.data(), INT_MAX), 6) << "window " << window;
        EXPECT_EQ(s.position, 4);
        EXPECT_EQ(s.read(nullptr, INT_MAX), 6) << "window " << window;
        EXPECT_EQ(s.position, 10);
    }
}

// A null buffer means discard for read only; peek and write answer 0 without reaching the raw
// operations, buffered or not.
TEST(StreamBounds, NullBuffersAreRefusedOrDiscard) {
    Bytes bytes = countingBytes(10);
    RecordingMemoryStream m;
    m.open(bytes.data(), 10);
    EXPECT_EQ(m.peek(nullptr, 5), 0);
    EXPECT_EQ(m.read(nullptr, 3), 3);

    ScriptedStream s;
    s.open(StreamReadable | StreamWritable, countingBytes(10));
    EXPECT_EQ(s.peek(nullptr, 5), 0);
    EXPECT_EQ(s.write(nullptr, 5), 0);
    s.setReadBufferSize(4);
    s.setWriteBufferSize(4);
    EXPECT_EQ(s.peek(nullptr, 5), 0);
    EXPECT_EQ(s.write(nullptr, 5), 0);
    EXPECT_TRUE(s.calls.writes.empty());
    EXPECT_TRUE(s.calls.peeks.empty());
}

TEST(StreamBounds, ExtremeSeeksAndSkipsStayInsideTheStream) {
    Bytes bytes = countingBytes(10);
    for (int window : {0, 4}) {
        RecordingMemoryStream s;
        s.open(bytes.data(), 10);
        s.setReadBufferSize(window);
        s.seek(5);
        EXPECT_EQ(s.seek(INT_MIN), 0);
        s.seek(5);
        EXPECT_EQ(s.skip(INT_MIN), 0);
        s.seek(5);
        // 5 + INT_MAX does not fit in an int, so the sum has to be limited before it is used as a
        // target.
        int end = s.skip(INT_MAX);
        EXPECT_EQ(end, window == 0 ? 0 : 10) << "unbuffered seeks past the end rewind";
        s.seek(5);
        s.skipBits(INT_MAX);
        s.skipBits(INT_MIN);
        s.skipBits(INT_MIN);
        EXPECT_GE(s.position, 0);
        EXPECT_LE(s.position, 10);
        EXPECT_GE(s.readBitOffset, 0);
        EXPECT_LT(s.readBitOffset, 8);
        Bytes out(4);
        EXPECT_LE(s.read(out.data(), 4), 4);
    }
}

// A negative skip is ignored, while a huge one uses up the ten bytes and stops at the end.
TEST(StreamBounds, NonSeekableSkipsOfAnySize) {
    ScriptedStream s;
    s.open(StreamReadable, countingBytes(10));
    s.skipBits(INT_MIN);
    EXPECT_EQ(s.position, 0);
    EXPECT_EQ(s.skipBits(INT_MAX), 10);
    EXPECT_GE(s.readBitOffset, 0);
    EXPECT_LT(s.readBitOffset, 8);
}

TEST(StreamBounds, NegativeSizesAreRefused) {
    ScriptedStream s;
    s.open(StreamReadable | StreamWritable, countingBytes(10));
    EXPECT_EQ(s.setReadBufferSize(-1), 0);
    EXPECT_EQ(s.setWriteBufferSize(INT_MIN), 0);
    EXPECT_EQ(s.readBuffer, nullptr);
    EXPECT_EQ(s.writeCapacity, 0);
}

// A null block or a negative size is treated as an empty stream: open still answers 0, the length
// is 0 and the stream is at its end from the start.
TEST(StreamBounds, MemoryStreamOverNoBlockServesNothing) {
    Bytes bytes = countingBytes(4);
    struct Case {
        const void* data;
        int size;
    } cases[] = {{nullptr, 10}, {bytes.data(), -5}, {bytes.data(), INT_MIN}, {nullptr, 0}};
    for (const Case& c : cases) {
        RecordingMemoryStream s;
        EXPECT_EQ(s.open(c.data, c.size), 0);
        EXPECT_EQ(s.length, 0) << "size " << c.size;
        std::uint8_t out[4];
        EXPECT_EQ(s.read(out, 4), 0);
        EXPECT_EQ(s.seek(3), 0);
        EXPECT_EQ(s.control(CtlAtEnd, nullptr, 0), 1);
    }
}

// 0x1AB is cut to 0xAB, which then fills the two places behind the two real bytes.
TEST(StreamBounds, FillByteUsesItsLowByte) {
    Bytes bytes = countingBytes(2);
    RecordingMemoryStream s;
    s.open(bytes.data(), 2);
    s.control(CtlSetFillByte, nullptr, 0x1AB);
    std::uint8_t out[4] = {};
    EXPECT_EQ(s.read(out, 4), 2);
    EXPECT_EQ(out[2], 0xAB);
    EXPECT_EQ(out[3], 0xAB);
}

}  // namespace
}  // namespace slideshow
