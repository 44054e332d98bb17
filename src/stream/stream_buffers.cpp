// The optional read and write buffers of a Stream and the write operation.
//
// A seekable stream uses the read buffer as a window of the stream (from `readBase`, with
// `readFill` valid bytes) for reading and writing; a non-seekable stream reads through the
// read buffer and writes through the write buffer. While a clean window is not empty, the
// source stands at `readBase + readFill`.
#include <algorithm>
#include <cstring>
#include <new>

#include "stream/stream.h"

namespace slideshow {

namespace {

int withinCount(int n, int count) { return std::clamp(n, 0, count); }

constexpr int inlineCapacity = 8;

// Points `buffer` at storage for `size` bytes: none, the inline area or a new allocation.
// Returns false when the allocation failed (no buffer then).
bool makeBuffer(int size, std::uint8_t* inlineArea, std::unique_ptr<std::uint8_t[]>& heap,
                std::uint8_t*& buffer, int& capacity) {
    heap.reset();
    buffer = nullptr;
    capacity = 0;
    if (size == 0) return true;
    if (size <= inlineCapacity) {
        buffer = inlineArea;
    } else {
        heap.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size)]);
        if (!heap) return false;
        buffer = heap.get();
    }
    capacity = size;
    return true;
}

}  // namespace

int Stream::setReadBufferSize(int size) {
    if (size < 0) return 0;
    syncReadBuffer(0);
    if (readFill != 0) return 0;
    readCursor = 0;
    return makeBuffer(size, readSmall, readHeap, readBuffer, readCapacity) ? 1 : 0;
}

int Stream::setWriteBufferSize(int size) {
    if (size < 0) return 0;
    flushWriteBuffer(0);
    if (writeFill != 0) return 0;
    return makeBuffer(size, writeSmall, writeHeap, writeBuffer, writeCapacity) ? 1 : 0;
}

int Stream::syncReadBuffer(int mode) {
    const bool seekable = (flags & StreamSeekable) != 0;
    int result = 1;
    int sourceAt = readBase + readFill;
    if (readDirty) {
        rawSeek(readBase);
        sourceMisplaced = false;
        int written = withinCount(rawWrite(readBuffer, readFill), readFill);
        sourceAt = readBase + written;
        if (written < readFill) {
            if (mode == 0) {
                // Keep the unwritten bytes. Bytes before the cursor stay too, so that the
                // cursor never leaves the window; writing them again later is harmless.
                int shift = std::min(written, readCursor);
                std::memmove(readBuffer, readBuffer + shift,
                             static_cast<std::size_t>(readFill - shift));
                readFill -= shift;
                readCursor -= shift;
                readBase += shift;
                return 0;
            }
            errorFlag = 1;
            result = 0;
            if (readBase + readFill == length) {
                length = readBase + written;
                position = std::min(position, length);
            }
        }
        readDirty = 0;
    }
    if (!seekable) {
        // Input already consumed is not kept: only unread bytes make the buffer busy.
        if (readCursor == readFill) readCursor = readFill = 0;
        if (readFill != 0) result = 0;
        if (mode != 2) return result;
    } else if (readFill != 0 && sourceAt != position) {
        // Emptying a window the cursor had not reached the end of: the source must come back
        // to `position` before the next raw access.
        sourceMisplaced = true;
    }
    readCursor = readFill = 0;
    readBase = position;
    return result;
}

int Stream::flushWriteBuffer(int mode) {
    if (flags & StreamSeekable) return syncReadBuffer(mode);
    if (writeFill == 0) return 1;
    if (mode == 2) {
        writeFill = 0;
        return 0;
    }
    int waiting = writeFill;
    int written = withinCount(rawWrite(writeBuffer, waiting), waiting);
    if (mode == 0) {
        std::memmove(writeBuffer, writeBuffer + written, static_cast<std::size_t>(waiting - written));
        writeFill -= written;
    } else {
        writeFill = 0;
    }
    return written == waiting ? 1 : 0;
}

// `buffer` is never null here: read sends discards through a scratch area.
int Stream::bufferedReadStep(std::uint8_t* buffer, int count) {
    int take = count;
    if (count > readFill - readCursor) {
        if (readFill < readCapacity) {
            if (readDirty) {
                rawSeek(readBase + readFill);
                sourceMisplaced = false;
            } else {
                placeSource();
            }
            int room = readCapacity - readFill;
            readFill += withinCount(rawRead(readBuffer + readFill, room), room);
        }
        take = std::min(count, readFill - readCursor);
    }
    std::memcpy(buffer, readBuffer + readCursor, static_cast<std::size_t>(take));
    readCursor += take;
    position += take;
    if (take == count) return count;

    // Every buffered byte is used up: empty the window, then read the rest directly when it is
    // at least a buffer's worth, else refill the buffer.
    syncReadBuffer(0);
    int rest = count - take;
    int got = 0;
    if (readCursor == 0) {
        placeSource();
        if (rest >= readCapacity) {
            got = withinCount(rawRead(buffer + take, rest), rest);
            readBase += got;
        } else {
            int room = readCapacity - readFill;
            readFill += withinCount(rawRead(readBuffer + readFill, room), room);
            got = std::min(rest, readFill - readCursor);
            std::memcpy(buffer + take, readBuffer + readCursor, static_cast<std::size_t>(got));
            readCursor += got;
        }
    }
    if (got < rest) {
        endFlag = 1;
        fillUnread(buffer, take + got, count);
    }
    position += got;
    return take + got;
}

int Stream::bufferedPeek(std::uint8_t* buffer, int count) {
    if (count > readFill - readCursor) {
        int unread = readFill - readCursor;
        std::memmove(readBuffer, readBuffer + readCursor, static_cast<std::size_t>(unread));
        readFill = unread;
        readCursor = 0;
        int room = readCapacity - readFill;
        if (room > 0) readFill += withinCount(rawRead(readBuffer + readFill, room), room);
        if (count > readFill) {
            endFlag = 1;
            fillUnread(buffer, readFill, count);
            count = readFill;
        }
    }
    std::memcpy(buffer, readBuffer + readCursor, static_cast<std::size_t>(count));
    return count;
}

int Stream::bufferedSeek(int target) {
    if (target >= readBase && target - readBase < readFill) {
        position = target;
        readCursor = target - readBase;
        return position;
    }
    syncReadBuffer(1);
    sourceMisplaced = false;
    position = readBase = rawSeek(std::min(target, length));
    return position;
}

int Stream::write(const void* buffer, int count) {
    if (!(flags & StreamWritable) || count <= 0 || buffer == nullptr) return 0;
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    const bool seekable = (flags & StreamSeekable) != 0;
    if (seekable && readBuffer != nullptr) return writeThroughWindow(bytes, count);
    if (!seekable && writeBuffer != nullptr) return writeThroughBuffer(bytes, count);
    placeSource();
    int n = withinCount(rawWrite(bytes, count), count);
    if (n < count) errorFlag = 1;
    if (seekable) {
        position += n;
        length = std::max(length, position);
    } else {
        writeCount += n;
    }
    return n;
}

int Stream::writeThroughBuffer(const std::uint8_t* buffer, int count) {
    int take = std::min(count, writeCapacity - writeFill);
    std::memcpy(writeBuffer + writeFill, buffer, static_cast<std::size_t>(take));
    writeFill += take;
    writeCount += take;
    if (take == count) return count;

    flushWriteBuffer(0);
    int rest = count - take;
    int n;
    if (writeFill == 0 && rest > writeCapacity) {
        n = withinCount(rawWrite(buffer + take, rest), rest);
    } else {
        n = std::min(rest, writeCapacity - writeFill);
        std::memcpy(writeBuffer + writeFill, buffer + take, static_cast<std::size_t>(n));
        writeFill += n;
    }
    if (n < rest) errorFlag = 1;
    writeCount += n;
    return take + n;
}

int Stream::writeThroughWindow(const std::uint8_t* buffer, int count) {
    // Writes of a buffer's worth or more bypass the window.
    int take = count < readCapacity ? count : 0;
    if (take > readCapacity - readCursor) {
        if (readDirty)
            take = readCapacity - readCursor;
        else
            syncReadBuffer(0);
    }
    if (take > 0) {
        std::memcpy(readBuffer + readCursor, buffer, static_cast<std::size_t>(take));
        readCursor += take;
        readFill = std::max(readFill, readCursor);
        position += take;
        readDirty = 1;
        length = std::max(length, position);
    }
    if (take == count) return count;

    syncReadBuffer(0);
    int rest = count - take;
    int n;
    // Direct only into an empty window: a window still holding unwritten bytes would later
    // overwrite what went past it.
    if (readFill == 0 && rest >= readCapacity) {
        placeSource();
        n = withinCount(rawWrite(buffer + take, rest), rest);
        readBase += n;
    } else {
        n = std::min(rest, readCapacity - readCursor);
        std::memcpy(readBuffer + readCursor, buffer + take, static_cast<std::size_t>(n));
        readCursor += n;
        readFill = std::max(readFill, readCursor);
        if (n > 0) readDirty = 1;
    }
    if (n < rest) errorFlag = 1;
    position += n;
    length = std::max(length, position);
    return take + n;
}

}  // namespace slideshow
