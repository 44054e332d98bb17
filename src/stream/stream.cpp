// The unbuffered paths of the caller operations, the open and close procedures and the base
// control table. The buffered paths and writing are in stream_buffers.cpp, bit access in
// stream_bits.cpp.
#include "stream/stream.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace slideshow {

namespace {

// A raw operation's answer, kept within what was asked so that a misbehaving source cannot
// move the position backwards or past the caller's buffer.
int withinCount(int n, int count) { return std::clamp(n, 0, count); }

// Discarded bytes pass through a stack buffer of this size, however many are skipped.
constexpr int discardChunk = 256;

}  // namespace

Stream::~Stream() { close(); }

// Resets every piece of state, so one object can be opened repeatedly. Nothing is flushed here:
// pending writes must be dealt with by a close beforehand. A fillByte of -1 means that short reads
// leave the rest of the buffer untouched.
void Stream::openStream(unsigned newFlags, int newPosition, int newLength) {
    flags = newFlags | StreamOpen;
    position = newPosition;
    length = newLength;
    fillByte = -1;
    readBuffer = nullptr;
    readCapacity = readFill = readCursor = readBase = readDirty = 0;
    writeBuffer = nullptr;
    writeCapacity = writeFill = 0;
    readBitOrder = readBitOffset = readPartialByte = 0;
    writeBitOrder = writeBitCount = writePartialBits = 0;
    padBits = endFlag = errorFlag = writeCount = 0;
    readHeap.reset();
    writeHeap.reset();
    sourceMisplaced = false;
}

int Stream::close() {
    if (flags == 0) return 0;
    int result = doClose();
    // A negative answer from doClose keeps the stream open with its position and length, so close
    // can be tried again. After a successful close flags is 0, and a further close returns at
    // once.
    if (result >= 0) {
        flags = 0;
        position = 0;
        length = 0;
    }
    return result;
}

// Partial bits are flushed first, since they may still have to go into a buffer, and the buffers
// are emptied before they are dropped.
int Stream::doClose() {
    flushBits();
    syncReadBuffer(1);
    readFill = 0;
    readCursor = 0;
    setReadBufferSize(0);
    if (flags & StreamSeekable) {
        // Buffering may have left the source away from the logical position; this leaves it where
        // the caller believes it stands.
        rawSeek(position);
        sourceMisplaced = false;
        return 0;
    }
    flushWriteBuffer(1);
    setWriteBufferSize(0);
    return 0;
}

int Stream::rawRead(void*, int) { return 0; }
int Stream::rawPeek(void*, int) { return 0; }
int Stream::rawWrite(const void*, int) { return 0; }
int Stream::rawSeek(int) { return 0; }

void Stream::fillUnread(std::uint8_t* buffer, int from, int count) const {
    if (fillByte != -1 && buffer != nullptr && from < count)
        std::memset(buffer + from, fillByte, static_cast<std::size_t>(count - from));
}

// Must run before a raw read, or the bytes would come from wherever the source was left rather
// than from position.
void Stream::placeSource() {
    if (!sourceMisplaced) return;
    sourceMisplaced = false;
    rawSeek(position);
}

// One read step into a real buffer: through the read buffer when there is one.
int Stream::readStep(std::uint8_t* buffer, int count) {
    if (readBuffer != nullptr) return bufferedReadStep(buffer, count);
    placeSource();
    int n = withinCount(rawRead(buffer, count), count);
    position += n;
    // Any short answer counts as the end, and endFlag then stays set across later full reads until
    // it is taken. The fill byte pads the caller's buffer, but the return value still counts only
    // real bytes.
    if (n != count) {
        endFlag = 1;
        fillUnread(buffer, n, count);
    }
    return n;
}

int Stream::read(void* buffer, int count) {
    if (!(flags & StreamReadable) || count <= 0) return 0;
    if (buffer != nullptr) return readStep(static_cast<std::uint8_t*>(buffer), count);
    // Discard through a scratch area; a short chunk means the stream has ended.
    std::uint8_t scratch[discardChunk];
    int done = 0;
    while (done < count) {
        int got = readStep(scratch, std::min(count - done, discardChunk));
        done += got;
        // Also ends the loop after a last partial chunk: discarding 600 bytes takes steps of 256,
        // 256 and 88.
        if (got != discardChunk) break;
    }
    return done;
}

int Stream::peek(void* buffer, int count) {
    // Peeking needs somewhere to put the bytes: a null buffer peeks nothing.
    if (!(flags & StreamReadable) || count <= 0 || buffer == nullptr) return 0;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    // A seekable stream peeks by reading and stepping back over what it got. At position 100 with
    // 6 bytes left, a peek of 10 reads to 106 and returns to 100, but endFlag remains set.
    if (flags & StreamSeekable) {
        int n = readStep(bytes, count);
        skip(-n);
        return n;
    }
    if (readBuffer != nullptr) return bufferedPeek(bytes, count);
    // Position is not moved here, so rawPeek itself must leave the source where it was.
    int n = withinCount(rawPeek(bytes, count), count);
    fillUnread(bytes, n, count);
    if (n != count) endFlag = 1;
    return n;
}

int Stream::seek(int target) {
    // A stream that can't seek answers with its unchanged position, so callers must compare the
    // result with their target.
    if (!(flags & StreamSeekable) || target == position) return position;
    if (target < 0) target = 0;
    if (readBuffer != nullptr) return bufferedSeek(target);
    // The raw seek below places the source itself, so an earlier pending move is obsolete.
    sourceMisplaced = false;
    // The source's own answer is kept, since it may land elsewhere: a MemoryStream sent past its
    // end answers 0.
    position = rawSeek(target);
    return position;
}

int Stream::skip(int delta) {
    // Saturate instead of overflowing; seek turns a negative target into 0.
    long long target = static_cast<long long>(position) + delta;
    // From position 2147483600, a skip of 100 asks seek for 2147483647 instead of wrapping to a
    // negative target.
    return seek(static_cast<int>(std::clamp<long long>(target, INT_MIN, INT_MAX)));
}

int Stream::control(int code, void*, int value) {
    const bool seekable = (flags & StreamSeekable) != 0;
    switch (code) {
    case CtlGetPosition: return position;
    // A seekable stream has one position for both directions; otherwise written bytes are counted
    // separately.
    case CtlGetWritePosition: return seekable ? position : writeCount;
    case CtlReadEnded:
        if (!(flags & StreamReadable)) return 1;
        // Bytes waiting in the read buffer mean reading hasn't ended, whatever the position says.
        // Both questions go through the virtual control, so a subclass that answers these codes
        // itself decides the result.
        if (control(CtlGetBufferedBytes, nullptr, 0) != 0) return 0;
        return control(CtlAtEnd, nullptr, 0);
    case CtlWriteEnded:
        if (!(flags & StreamWritable)) return 1;
        if (!seekable) return control(CtlWriteAtEnd, nullptr, 0);
        return position == length && !(flags & StreamWriteNeverEnds) ? 1 : 0;
    case CtlGetLength: return length;
    case CtlGetEndFlag: return endFlag;
    // Taking a flag returns it and clears it, so each end is reported once; CtlGetEndFlag only
    // looks.
    case CtlTakeEndFlag: {
        int old = endFlag;
        endFlag = 0;
        return old;
    }
    case CtlGetErrorFlag: return errorFlag;
    case CtlTakeErrorFlag: {
        int old = errorFlag;
        errorFlag = 0;
        return old;
    }
    case CtlGetRemaining:
    case CtlGetRemainingToo: return length - position;
    case CtlSetReadBufferSize: return setReadBufferSize(value);
    case CtlGetReadBufferSize: return readCapacity;
    case CtlGetBufferedBytes: return readFill - readCursor;
    // The read window serves a seekable stream in both directions, so the general buffer codes
    // pick it there and the write buffer otherwise.
    case CtlSetBufferSize: return seekable ? setReadBufferSize(value) : setWriteBufferSize(value);
    case CtlGetBufferSize: return seekable ? readCapacity : writeCapacity;
    case CtlGetReadCursor: return readCursor;
    case CtlSetFillByte: {
        int old = fillByte;
        fillByte = value;
        return old;
    }
    case CtlGetFillByte: return fillByte;
    case CtlSetReadBitOrder: {
        int old = readBitOrder;
        readBitOrder = value != 0 ? 1 : 0;
        return old;
    }
    case CtlGetReadBitOrder: return readBitOrder;
    case CtlSetBitOrder: {
        int& order = seekable ? readBitOrder : writeBitOrder;
        int old = order;
        order = value != 0 ? 1 : 0;
        return old;
    }
    case CtlGetBitOrder: return seekable ? readBitOrder : writeBitOrder;
    case CtlSetPadBit: {
        int old = padBits;
        // -1 has every bit set, so any number of pad bits taken from it are ones.
        padBits = value != 0 ? -1 : 0;
        return old;
    }
    case CtlGetPadBit: return padBits;
    case CtlSyncReadKeep: return syncReadBuffer(0);
    case CtlSyncRead: return syncReadBuffer(1);
    case CtlSyncReadDiscard: return syncReadBuffer(2);
    case CtlFlushWriteKeep: return flushWriteBuffer(0);
    case CtlFlushWrite: return flushWriteBuffer(1);
    case CtlDiscardWrite: return flushWriteBuffer(2);
    // Drops the rest of a partly read byte, then the buffered data. If the discard answers 0 the
    // stream stays readable; on success only a stream that can't seek loses its readable flag.
    case CtlFinishReading:
        if (!(flags & StreamReadable)) return 1;
        alignToByte();
        if (control(CtlSyncReadDiscard, nullptr, 0) == 0) return 0;
        if (!seekable) flags &= ~StreamReadable;
        return 1;
    case CtlFinishWriting:
        if (!(flags & StreamWritable)) return 1;
        // Leftover bits must become bytes before the buffer is flushed. A failure in either step
        // answers 0 and keeps the stream writable, so the caller can try again.
        if (flushBits() == 0) return 0;
        if (control(CtlFlushWriteKeep, nullptr, 0) == 0) return 0;
        flags &= ~StreamWritable;
        return 1;
    // Unlike CtlFinishWriting, this keeps the stream writable and answers 1 whatever the flushes
    // return.
    case CtlFlushAll:
        if (!(flags & StreamWritable)) return 1;
        flushBits();
        control(CtlFlushWrite, nullptr, 0);
        return 1;
    case CtlAtEnd: return position == length ? 1 : 0;
    case CtlWriteAtEnd: return 0;
    default: return 0;
    }
}

}  // namespace slideshow
