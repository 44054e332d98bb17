// Random sequences of operations on buffered streams, checked against a plain model of the
// stream's bytes: whatever the buffers do, callers and the source must see the same bytes as
// without them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "test_streams.h"

namespace slideshow {
namespace {

using testing::countingBytes;
using testing::ReadWriteSeek;
using testing::ScriptedStream;

using Bytes = std::vector<std::uint8_t>;

// Drives a buffered stream with seeded random operations and keeps plain vectors beside it as the
// expected state. Each step applies one operation to the stream and its effect to the model, then
// compares the counters, so a divergence shows at the step that caused it. In the seekable test
// reads and writes share one byte sequence; in the non-seekable test they have a source and a
// separate sink. The written bytes are compared only after close(), because until then some may
// still wait in a buffer.
Bytes randomBytes(std::mt19937& rng, int count) {
    Bytes out(static_cast<std::size_t>(count));
    for (auto& b : out) b = static_cast<std::uint8_t>(rng());
    return out;
}

// Both bounds are inclusive. The standard leaves the distribution's algorithm to the library, so a
// seed repeats its sequence with the same library but may give another one elsewhere.
int pick(std::mt19937& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}

TEST(StreamModel, SeekableReadsWritesAndSeeksMatchTheModel) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        Bytes model = countingBytes(pick(rng, 0, 40));
        int at = 0;
        ScriptedStream s;
        s.open(ReadWriteSeek, model);
        s.setReadBufferSize(pick(rng, 0, 20));
        for (int step = 0; step < 300; ++step) {
            const int len = static_cast<int>(model.size());
            const int op = pick(rng, 0, 6);
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " step " << step << " op " << op);
            if (op <= 1) {  // read or peek
                int k = pick(rng, 1, 24);
                Bytes out(static_cast<std::size_t>(k));
                int n = op == 0 ? s.read(out.data(), k) : s.peek(out.data(), k);
                // Here a peek must deliver as much as a read, but only the read moves `at`. With
                // 10 bytes, `at` 7 and k 8, both return 3.
                int expected = std::min(k, len - at);
                ASSERT_EQ(n, expected);
                ASSERT_TRUE(std::equal(out.begin(), out.begin() + n, model.begin() + at));
                if (op == 0) at += n;
            } else if (op == 2) {
                // Targets reach 3 below the start and 5 past the end, and seek() must return the
                // clamped position: with 10 bytes, -3 gives 0 and 15 gives 10.
                int target = pick(rng, -3, len + 5);
                at = std::clamp(target, 0, len);
                ASSERT_EQ(s.seek(target), at);
            } else if (op == 3) {
                Bytes bytes = randomBytes(rng, pick(rng, 1, 24));
                ASSERT_EQ(s.write(bytes.data(), static_cast<int>(bytes.size())),
                          static_cast<int>(bytes.size()));
                // The model has to grow before the copy, which writes through iterators. With 10
                // bytes, `at` 8 and 5 new bytes it grows to 13; a write that ends inside leaves
                // the size alone.
                if (at + bytes.size() > model.size()) model.resize(at + bytes.size());
                std::copy(bytes.begin(), bytes.end(), model.begin() + at);
                at += static_cast<int>(bytes.size());
            } else if (op == 4) {
                ASSERT_EQ(s.setReadBufferSize(pick(rng, 0, 20)), 1);
            } else if (op == 5) {
                // acceptLeft keeps its large default in this test, so no write-back falls short
                // and each code must return 1, dirty window or not.
                const int codes[] = {CtlSyncReadKeep, CtlSyncRead, CtlSyncReadDiscard, CtlFlushAll};
                ASSERT_EQ(s.control(codes[pick(rng, 0, 3)], nullptr, 0), 1);
            } else {
                // Model bytes widen to 0..255, so a data byte of 255 stays distinct from the -1
                // that marks the end.
                int expected = at < len ? model[static_cast<std::size_t>(at)] : -1;
                ASSERT_EQ(s.readByte(), expected);
                if (expected >= 0) ++at;
            }
            // The position is the caller's: it must match even while buffering leaves the source
            // itself standing elsewhere.
            ASSERT_EQ(s.position, at);
            ASSERT_EQ(s.length, static_cast<int>(model.size()));
            ASSERT_EQ(s.errorFlag, 0);
        }
        ASSERT_EQ(s.close(), 0);
        ASSERT_EQ(s.data, model) << "seed " << seed;
    }
}

// Without seeking, the directions are independent: position counts the bytes read and writeCount
// the bytes accepted, so neither may disturb the other.
TEST(StreamModel, NonSeekableBuffersKeepBothDirectionsInOrder) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        const Bytes source = randomBytes(rng, pick(rng, 0, 300));
        Bytes readSoFar;
        Bytes written;
        ScriptedStream s;
        s.open(StreamReadable | StreamWritable, source);
        s.setReadBufferSize(pick(rng, 0, 20));
        s.setWriteBufferSize(pick(rng, 0, 20));
        for (int step = 0; step < 300; ++step) {
            const int op = pick(rng, 0, 5);
            const int at = static_cast<int>(readSoFar.size());
            const int left = static_cast<int>(source.size()) - at;
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " step " << step << " op " << op);
            if (op == 0) {
                int k = pick(rng, 1, 30);
                Bytes out(static_cast<std::size_t>(k));
                int n = s.read(out.data(), k);
                ASSERT_EQ(n, std::min(k, left));
                readSoFar.insert(readSoFar.end(), out.begin(), out.begin() + n);
                ASSERT_TRUE(std::equal(readSoFar.begin(), readSoFar.end(), source.begin()));
            } else if (op == 1) {
                int k = pick(rng, 1, 30);
                Bytes out(static_cast<std::size_t>(k));
                int n = s.peek(out.data(), k);
                // Unlike in the seekable test, a peek may deliver less than is left, so only the
                // upper limit and the bytes themselves are checked.
                ASSERT_LE(n, std::min(k, left));
                ASSERT_TRUE(std::equal(out.begin(), out.begin() + n, source.begin() + at));
            } else if (op == 2) {
                Bytes bytes = randomBytes(rng, pick(rng, 1, 30));
                ASSERT_EQ(s.write(bytes.data(), static_cast<int>(bytes.size())),
                          static_cast<int>(bytes.size()));
                written.insert(written.end(), bytes.begin(), bytes.end());
            } else if (op == 3) {
                s.setReadBufferSize(pick(rng, 0, 20));  // refused while input waits
            } else if (op == 4) {
                ASSERT_EQ(s.setWriteBufferSize(pick(rng, 0, 20)), 1);
            } else {
                int b = s.readByte();
                if (b >= 0) readSoFar.push_back(static_cast<std::uint8_t>(b));
                // `left` was taken before the read, so a failed readByte() must coincide with a
                // source that was already used up.
                ASSERT_EQ(b < 0, left == 0);
            }
            ASSERT_EQ(s.position, static_cast<int>(readSoFar.size()));
            ASSERT_EQ(s.writeCount, static_cast<int>(written.size()));
        }
        ASSERT_EQ(s.close(), 0);
        ASSERT_EQ(s.sink, written) << "seed " << seed;
    }
}

}  // namespace
}  // namespace slideshow
