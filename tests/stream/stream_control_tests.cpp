// The base control table, open and close on streams with each combination of flags.
#include <gtest/gtest.h>

#include <memory>

#include "test_streams.h"

namespace slideshow {
namespace {

using testing::countingBytes;
using testing::ReadSeek;
using testing::ReadWriteSeek;
using testing::ScriptedStream;

// Checks what the control codes and the open and close calls do under different stream flags. The
// flags decide which operations are allowed, which side a general code acts on and whether reading
// and writing share one position. The scripted stream lets a test set the subclass's answers,
// limit what its sink accepts or refuse a close, then counts the raw calls that resulted. Many
// tests open the same object again with other flags, so they also rely on open to set up the state
// afresh.
int ctl(Stream& s, int code, int value = 0) { return s.control(code, nullptr, value); }

TEST(StreamLifecycle, ConstructedClosedAndCloseRunsDoCloseOnce) {
    ScriptedStream s;
    EXPECT_EQ(s.getFlags(), 0u);
    EXPECT_EQ(s.close(), 0);
    // Closing a stream that was never opened must not reach the subclass.
    EXPECT_EQ(s.doCloseCalls, 0);

    s.open(ReadSeek, countingBytes(10));
    s.seek(6);
    s.calls.clear();
    EXPECT_EQ(s.close(), 0);
    EXPECT_EQ(s.doCloseCalls, 1);
    EXPECT_EQ(s.calls.seeks, (std::vector<int>{6})) << "a seekable source gets its position once more";
    EXPECT_EQ(s.close(), 0);
    EXPECT_EQ(s.doCloseCalls, 1);
}

// When doClose refuses, the state has to stay as it was: the flags, position 4 and length 10 are
// all still there.
TEST(StreamLifecycle, RefusedCloseLeavesTheStreamOpen) {
    ScriptedStream s;
    s.open(ReadSeek, countingBytes(10));
    s.seek(4);
    s.closeResult = -1;
    EXPECT_EQ(s.close(), -1);
    EXPECT_EQ(s.getFlags(), StreamOpen | ReadSeek);
    EXPECT_EQ(s.position, 4);
    EXPECT_EQ(s.length, 10);
    s.closeResult = 0;
}

// Without its flag an operation never reaches the raw calls. A refused read or peek answers 0, but
// a refused seek or skip answers the current position, here 2.
TEST(StreamLifecycle, ReadsAndSeeksNeedTheirFlags) {
    ScriptedStream s;
    s.open(StreamSeekable, countingBytes(10));
    std::uint8_t out[4] = {};
    EXPECT_EQ(s.read(out, 4), 0);
    EXPECT_EQ(s.peek(out, 4), 0);
    EXPECT_TRUE(s.calls.reads.empty());

    s.open(StreamReadable, countingBytes(10));
    EXPECT_EQ(s.read(out, 2), 2);
    EXPECT_EQ(s.seek(0), 2);
    EXPECT_EQ(s.skip(-1), 2);
    EXPECT_TRUE(s.calls.seeks.empty());
}

// With neither a buffer nor seeking, a peek cannot read and step back, so it goes to the
// subclass's raw peek. Four bytes are left at position 2, so a peek of six fills the last two.
TEST(StreamLifecycle, NonSeekablePeekUsesRawPeek) {
    ScriptedStream s;
    s.open(StreamReadable, countingBytes(6));
    s.read(nullptr, 2);
    std::uint8_t out[6] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(s.peek(out, 3), 3);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(s.position, 2);
    EXPECT_EQ(s.calls.peeks, (std::vector<int>{3}));
    ctl(s, CtlSetFillByte, 0x55);
    EXPECT_EQ(s.peek(out, 6), 4);
    EXPECT_EQ(out[4], 0x55);
    EXPECT_EQ(out[5], 0x55);
    EXPECT_EQ(s.endFlag, 1);
}

// A bit order is stored as 0 or 1 and a pad bit as 0 or -1, whatever nonzero value is passed. The
// second set answers that stored form: pad bit 3 comes back as -1.
TEST(StreamControl, SettersAnswerTheOldValue) {
    struct Case {
        unsigned flags;
        int setCode, getCode, value, stored;
    } cases[] = {
        {ReadSeek, CtlSetFillByte, CtlGetFillByte, 0x7F, 0x7F},
        {ReadSeek, CtlSetReadBitOrder, CtlGetReadBitOrder, 5, 1},
        {ReadSeek, CtlSetBitOrder, CtlGetReadBitOrder, 9, 1},
        {StreamWritable, CtlSetBitOrder, CtlGetBitOrder, -3, 1},
        {ReadSeek, CtlSetPadBit, CtlGetPadBit, 3, -1},
    };
    for (const Case& c : cases) {
        ScriptedStream s;
        s.open(c.flags);
        int before = ctl(s, c.getCode);
        EXPECT_EQ(ctl(s, c.setCode, c.value), before) << "code " << c.setCode;
        EXPECT_EQ(ctl(s, c.getCode), c.stored) << "code " << c.setCode;
        EXPECT_EQ(ctl(s, c.setCode, 0), c.stored) << "code " << c.setCode;
    }
}

TEST(StreamControl, BitOrderCodesPickTheSideByFlags) {
    ScriptedStream s;
    s.open(StreamWritable);
    ctl(s, CtlSetBitOrder, 1);
    EXPECT_EQ(ctl(s, CtlGetBitOrder), 1);
    EXPECT_EQ(ctl(s, CtlGetReadBitOrder), 0) << "a non-seekable stream sets its write order";
    s.open(ReadWriteSeek);
    ctl(s, CtlSetBitOrder, 1);
    EXPECT_EQ(ctl(s, CtlGetReadBitOrder), 1);
}

TEST(StreamControl, EndedCodesDependOnFlagsAndSubclassAnswers) {
    ScriptedStream s;
    s.open(StreamWritable);
    EXPECT_EQ(ctl(s, CtlReadEnded), 1) << "not readable";
    EXPECT_EQ(ctl(s, CtlWriteEnded), 0) << "non-seekable asks CtlWriteAtEnd";
    s.writeAtEndAnswer = 1;
    EXPECT_EQ(ctl(s, CtlWriteEnded), 1);

    // Opened for reading, the stream counts as ended for writing, the mirror of the case above.
    s.open(StreamReadable, countingBytes(4));
    EXPECT_EQ(ctl(s, CtlWriteEnded), 1) << "not writable";
    s.atEndAnswer = 1;
    EXPECT_EQ(ctl(s, CtlReadEnded), 1) << "asks the subclass's CtlAtEnd";
    // atEndAnswer is still 1 here, so a buffered byte must outweigh what the subclass says about
    // its source.
    ASSERT_EQ(ctl(s, CtlSetReadBufferSize, 4), 1);
    std::uint8_t byte;
    s.read(&byte, 1);
    EXPECT_EQ(ctl(s, CtlGetBufferedBytes), 3);
    EXPECT_EQ(ctl(s, CtlReadEnded), 0) << "bytes still buffered";

    s.open(ReadWriteSeek, countingBytes(4));
    EXPECT_EQ(ctl(s, CtlWriteEnded), 0);
    // A seekable stream has ended for writing once its position reaches the length, unless
    // StreamWriteNeverEnds is set.
    s.seek(4);
    EXPECT_EQ(ctl(s, CtlWriteEnded), 1);
    s.open(ReadWriteSeek | StreamWriteNeverEnds, countingBytes(4));
    s.seek(4);
    EXPECT_EQ(ctl(s, CtlWriteEnded), 0);
}

// A non-seekable stream counts written bytes apart from its read position, so three written bytes
// leave CtlGetPosition at 0. A seekable one answers its single position for both.
TEST(StreamControl, WritePositionAndFlagsTaken) {
    ScriptedStream s;
    s.open(StreamWritable);
    std::uint8_t bytes[3] = {1, 2, 3};
    EXPECT_EQ(s.write(bytes, 3), 3);
    EXPECT_EQ(ctl(s, CtlGetWritePosition), 3);
    EXPECT_EQ(ctl(s, CtlGetPosition), 0);
    // Only one of the next three bytes is accepted; the write answers 1 and raises the error flag.
    s.acceptLeft = 1;
    EXPECT_EQ(s.write(bytes, 3), 1);
    EXPECT_EQ(ctl(s, CtlGetErrorFlag), 1);
    EXPECT_EQ(ctl(s, CtlTakeErrorFlag), 1);
    EXPECT_EQ(ctl(s, CtlTakeErrorFlag), 0);
    EXPECT_EQ(s.sink, (std::vector<std::uint8_t>{1, 2, 3, 1}));

    s.open(ReadWriteSeek, countingBytes(8));
    s.seek(5);
    EXPECT_EQ(ctl(s, CtlGetWritePosition), 5);
}

// Finishing drops the flag only on a non-seekable stream and only if the waiting data could be
// dealt with; a direction that is already closed answers 1.
TEST(StreamControl, FinishCodesDropTheirFlag) {
    ScriptedStream s;
    s.open(StreamReadable, countingBytes(4));
    EXPECT_EQ(ctl(s, CtlFinishReading), 1);
    EXPECT_EQ(s.getFlags(), StreamOpen);
    EXPECT_EQ(ctl(s, CtlFinishReading), 1) << "not readable any more";

    s.open(ReadSeek, countingBytes(4));
    EXPECT_EQ(ctl(s, CtlFinishReading), 1);
    EXPECT_EQ(s.getFlags(), StreamOpen | ReadSeek) << "a seekable stream stays readable";

    s.open(StreamWritable);
    ctl(s, CtlSetBufferSize, 4);
    std::uint8_t bytes[2] = {7, 8};
    s.write(bytes, 2);
    // This single bit is completed with zeros to 0x80 and must follow the two buffered bytes into
    // the sink.
    s.writeBits(1, 1);
    EXPECT_EQ(ctl(s, CtlFlushAll), 1);
    EXPECT_EQ(s.sink, (std::vector<std::uint8_t>{7, 8, 0x80}));
    EXPECT_EQ(ctl(s, CtlFinishWriting), 1);
    EXPECT_EQ(s.getFlags(), StreamOpen);

    s.open(StreamWritable);
    ctl(s, CtlSetBufferSize, 4);
    s.write(bytes, 2);
    s.acceptLeft = 0;
    // A failed finish keeps both the flag and the two waiting bytes, so it can be tried again.
    // CtlFlushAll below empties the buffer even though the sink still accepts nothing.
    EXPECT_EQ(ctl(s, CtlFinishWriting), 0) << "the waiting bytes did not go out";
    EXPECT_EQ(s.getFlags(), StreamOpen | StreamWritable);
    EXPECT_EQ(s.writeFill, 2);
    EXPECT_EQ(ctl(s, CtlFlushAll), 1) << "answers 1 whatever the flush gave";
    EXPECT_EQ(s.writeFill, 0);
}

TEST(StreamLifecycle, DestroyingAnOpenBufferedStreamReleasesItsBuffers) {
    // The close inside destruction reaches only the base raw operations; the buffers must
    // still be freed (the leak checker of the sanitizer build watches this).
    struct Bare : Stream {
        void open(unsigned streamFlags) { openStream(streamFlags, 0, 0); }
    };
    std::uint8_t bytes[3] = {4, 5, 6};
    auto writer = std::make_unique<Bare>();
    writer->open(StreamWritable);
    ASSERT_EQ(writer->setWriteBufferSize(64), 1);
    ASSERT_EQ(writer->write(bytes, 3), 3);
    // The three bytes are still waiting in the 64-byte buffer when the stream is destroyed.
    writer.reset();
    auto window = std::make_unique<Bare>();
    window->open(StreamReadable | StreamWritable | StreamSeekable);
    // 64 is above the 8 bytes of inline storage, so this window is an allocation that must be
    // released.
    ASSERT_EQ(window->setReadBufferSize(64), 1);
    ASSERT_EQ(window->write(bytes, 3), 3);
    window.reset();
}

}  // namespace
}  // namespace slideshow
