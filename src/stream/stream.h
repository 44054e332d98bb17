#pragma once
// The pull-stream base class of the sound pipeline. A subclass implements the raw virtual
// operations for its source; the base keeps position, length, the sticky end and error flags,
// the optional read and write buffers and bit access, and offers what callers use.
//
// Failures are return values: counts shorter than asked, 0 or 1 from controls.

#include <cstdint>
#include <memory>

namespace slideshow {

// Stream flags (getFlags). 0 means closed.
inline constexpr unsigned StreamOpen = 1;
inline constexpr unsigned StreamReadable = 2;
inline constexpr unsigned StreamWritable = 4;
inline constexpr unsigned StreamSeekable = 8;
// On a seekable writable stream, makes CtlWriteEnded answer 0. Nothing in the system sets it.
inline constexpr unsigned StreamWriteNeverEnds = 16;

// Control codes of the base table. Codes not listed answer 0 and change nothing.
inline constexpr int CtlGetPosition = 0;
inline constexpr int CtlGetWritePosition = 1;
inline constexpr int CtlReadEnded = 2;
inline constexpr int CtlWriteEnded = 3;
inline constexpr int CtlGetLength = 4;
inline constexpr int CtlGetEndFlag = 9;
inline constexpr int CtlTakeEndFlag = 10;
inline constexpr int CtlGetErrorFlag = 11;
inline constexpr int CtlTakeErrorFlag = 12;
inline constexpr int CtlGetRemaining = 13;
inline constexpr int CtlGetRemainingToo = 14;  // same answer as CtlGetRemaining
inline constexpr int CtlSetReadBufferSize = 15;
inline constexpr int CtlGetReadBufferSize = 16;
inline constexpr int CtlGetBufferedBytes = 17;
inline constexpr int CtlSetBufferSize = 18;
inline constexpr int CtlGetBufferSize = 19;
inline constexpr int CtlGetReadCursor = 20;
inline constexpr int CtlSetFillByte = 21;
inline constexpr int CtlGetFillByte = 22;
inline constexpr int CtlSetReadBitOrder = 23;
inline constexpr int CtlGetReadBitOrder = 24;
inline constexpr int CtlSetBitOrder = 25;
inline constexpr int CtlGetBitOrder = 26;
inline constexpr int CtlSetPadBit = 27;
inline constexpr int CtlGetPadBit = 28;
inline constexpr int CtlSyncReadKeep = 29;
inline constexpr int CtlSyncRead = 30;
inline constexpr int CtlSyncReadDiscard = 31;
inline constexpr int CtlFlushWriteKeep = 32;
inline constexpr int CtlFlushWrite = 33;
inline constexpr int CtlDiscardWrite = 34;
inline constexpr int CtlFinishReading = 42;
inline constexpr int CtlFinishWriting = 43;
inline constexpr int CtlFlushAll = 44;
inline constexpr int CtlAtEnd = 49;
inline constexpr int CtlWriteAtEnd = 50;

class Stream {
public:
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    // Closes the stream. By the time it runs the subclass is gone, so only the base versions
    // of the virtual operations are reached, never a subclass's source.
    virtual ~Stream();

    // Caller operations.
    int close();
    int read(void* buffer, int count);  // a null buffer discards count bytes
    int peek(void* buffer, int count);
    int seek(int target);
    int skip(int delta);
    unsigned getFlags() const { return flags; }

    // Buffers, writing and bit access.
    int write(const void* buffer, int count);
    int readByte();  // the next byte, or -1 at the end
    int skipBits(int count);  // returns the position after the skip
    int alignToByte();        // returns the position after the skip
    int writeBits(unsigned value, int count);
    int flushBits();
    int syncReadBuffer(int mode);
    int flushWriteBuffer(int mode);
    int setReadBufferSize(int size);
    int setWriteBufferSize(int size);

    // Subclasses answer their own codes and pass the rest to Stream::control.
    virtual int control(int code, void* pointer, int value);

protected:
    // Called by a subclass's own open: marks the stream open.
    void openStream(unsigned newFlags, int newPosition, int newLength);

    // The source's own operations, which a subclass overrides. The base doClose flushes and
    // drops the buffers; the base raw operations reach no source and report nothing done.
    virtual int doClose();
    virtual int rawRead(void* buffer, int count);
    virtual int rawPeek(void* buffer, int count);
    virtual int rawWrite(const void* buffer, int count);
    virtual int rawSeek(int target);

    // The read window, the write buffer, bit access state, the sticky flags and where the
    // stream stands.
    std::uint8_t readSmall[8] = {};
    std::uint8_t* readBuffer = nullptr;
    int readCapacity = 0;
    int readFill = 0;
    int readCursor = 0;
    int readBase = 0;
    int readDirty = 0;
    std::uint8_t writeSmall[8] = {};
    std::uint8_t* writeBuffer = nullptr;
    int writeCapacity = 0;
    int writeFill = 0;
    int readBitOrder = 0;
    int readBitOffset = 0;
    int readPartialByte = 0;
    int writeBitOrder = 0;
    int writeBitCount = 0;
    int writePartialBits = 0;
    int padBits = 0;
    int fillByte = -1;
    int endFlag = 0;
    int errorFlag = 0;
    int position = 0;
    int writeCount = 0;
    int length = 0;
    unsigned flags = 0;

private:
    int readStep(std::uint8_t* buffer, int count);
    int bufferedReadStep(std::uint8_t* buffer, int count);
    int bufferedPeek(std::uint8_t* buffer, int count);
    int bufferedSeek(int target);
    int writeThroughWindow(const std::uint8_t* buffer, int count);
    int writeThroughBuffer(const std::uint8_t* buffer, int count);
    void fillUnread(std::uint8_t* buffer, int from, int count) const;
    void placeSource();

    // Owners of the read and write buffers when they are larger than the inline storage.
    std::unique_ptr<std::uint8_t[]> readHeap;
    std::unique_ptr<std::uint8_t[]> writeHeap;
    // A seekable source that is not at `position` while the read window is empty; the next
    // raw read or write moves it there first.
    bool sourceMisplaced = false;
};

}  // namespace slideshow
