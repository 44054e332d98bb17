#pragma once
// Streams of the tests' own: a scripted stream over a byte vector that can be readable,
// writable and seekable in any combination, and a memory stream that records its raw calls.
// Both expose the base fields so that tests can check the buffer state.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "stream/memory_stream.h"
#include "stream/stream.h"

namespace slideshow::testing {

inline std::vector<std::uint8_t> countingBytes(int n) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes;
}

// What a raw operation was asked.
struct RawCalls {
    std::vector<int> reads;   // counts asked of rawRead
    std::vector<int> peeks;   // counts asked of rawPeek
    std::vector<int> writes;  // counts asked of rawWrite
    std::vector<int> seeks;   // targets of rawSeek
    void clear() { *this = {}; }
};

#define SLIDESHOW_EXPOSE_STREAM_FIELDS                                                  \
    using Stream::readSmall;                                                            \
    using Stream::readBuffer;                                                           \
    using Stream::readCapacity;                                                         \
    using Stream::readFill;                                                             \
    using Stream::readCursor;                                                           \
    using Stream::readBase;                                                             \
    using Stream::readDirty;                                                            \
    using Stream::writeCapacity;                                                        \
    using Stream::writeFill;                                                            \
    using Stream::readBitOffset;                                                        \
    using Stream::readPartialByte;                                                      \
    using Stream::writeBitCount;                                                        \
    using Stream::endFlag;                                                              \
    using Stream::errorFlag;                                                            \
    using Stream::position;                                                             \
    using Stream::writeCount;                                                           \
    using Stream::length

class ScriptedStream : public Stream {
public:
    SLIDESHOW_EXPOSE_STREAM_FIELDS;

    ~ScriptedStream() override { close(); }

    // `content` is the source: what reads deliver and where seekable writes land. Writes to a
    // non-seekable stream are appended to `sink`.
    void open(unsigned streamFlags, std::vector<std::uint8_t> content = {}) {
        data = std::move(content);
        sink.clear();
        at = 0;
        calls.clear();
        openStream(streamFlags, 0, static_cast<int>(data.size()));
    }

    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> sink;
    int at = 0;                  // the source's own position
    int maxPerRead = 1 << 30;    // a source that delivers in small pieces
    int acceptLeft = 1 << 30;    // bytes rawWrite still accepts; 0 makes every write short
    int closeResult = 0;         // a negative value refuses the close
    int doCloseCalls = 0;
    int atEndAnswer = -1;        // >= 0: the answer to CtlAtEnd instead of the base's
    int writeAtEndAnswer = -1;   // >= 0: the answer to CtlWriteAtEnd
    RawCalls calls;

    int control(int code, void* pointer, int value) override {
        if (code == CtlAtEnd && atEndAnswer >= 0) return atEndAnswer;
        if (code == CtlWriteAtEnd && writeAtEndAnswer >= 0) return writeAtEndAnswer;
        return Stream::control(code, pointer, value);
    }

protected:
    int doClose() override {
        ++doCloseCalls;
        if (closeResult < 0) return closeResult;
        return Stream::doClose();
    }
    int rawRead(void* buffer, int count) override {
        calls.reads.push_back(count);
        int n = deliverable(count);
        if (n > 0) std::memcpy(buffer, data.data() + at, static_cast<std::size_t>(n));
        at += n;
        return n;
    }
    int rawPeek(void* buffer, int count) override {
        calls.peeks.push_back(count);
        int n = deliverable(count);
        if (n > 0) std::memcpy(buffer, data.data() + at, static_cast<std::size_t>(n));
        return n;
    }
    int rawWrite(const void* buffer, int count) override {
        calls.writes.push_back(count);
        int n = std::min(count, acceptLeft);
        acceptLeft -= n;
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        if (!(flags & StreamSeekable)) {
            sink.insert(sink.end(), bytes, bytes + n);
            return n;
        }
        if (n <= 0) return 0;
        if (static_cast<std::size_t>(at + n) > data.size()) data.resize(static_cast<std::size_t>(at + n));
        std::memcpy(data.data() + at, bytes, static_cast<std::size_t>(n));
        at += n;
        return n;
    }
    int rawSeek(int target) override {
        calls.seeks.push_back(target);
        at = std::clamp(target, 0, static_cast<int>(data.size()));
        return at;
    }

private:
    int deliverable(int count) const {
        return std::max(0, std::min({count, static_cast<int>(data.size()) - at, maxPerRead}));
    }
};

class RecordingMemoryStream : public MemoryStream {
public:
    SLIDESHOW_EXPOSE_STREAM_FIELDS;
    RawCalls calls;

protected:
    int rawRead(void* buffer, int count) override {
        calls.reads.push_back(count);
        return MemoryStream::rawRead(buffer, count);
    }
    int rawSeek(int target) override {
        calls.seeks.push_back(target);
        return MemoryStream::rawSeek(target);
    }
};

#undef SLIDESHOW_EXPOSE_STREAM_FIELDS

inline constexpr unsigned ReadSeek = StreamReadable | StreamSeekable;
inline constexpr unsigned ReadWriteSeek = StreamReadable | StreamWritable | StreamSeekable;

}  // namespace slideshow::testing
