// The cost of the stream layer when a clip is read from memory the way the decoder reads it:
// large refills of its input buffer, 4-byte peeks at frame headers with a skip to the next
// frame, and discards. Each pattern runs without a read buffer and with one, beside a plain
// memcpy of the same bytes, so that what the layer adds per call and per byte is visible.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "stream/memory_stream.h"

namespace slideshow {
namespace {

// A clip of a few minutes at 192 kbit/s.
constexpr int clipBytes = 4 << 20;

const std::vector<std::uint8_t>& clip() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> b(clipBytes);
        std::uint32_t x = 12345;
        for (auto& v : b) v = static_cast<std::uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
        return b;
    }();
    return bytes;
}

void openClip(MemoryStream& stream, int bufferSize, benchmark::State& state) {
    stream.open(clip().data(), clipBytes);
    if (bufferSize > 0 && stream.setReadBufferSize(bufferSize) != 1) state.SkipWithError("buffer refused");
}

// The baseline: the same chunks copied straight out of the clip.
void BM_MemcpyChunks(benchmark::State& state) {
    const int chunk = static_cast<int>(state.range(0));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(chunk));
    for (auto _ : state) {
        for (int at = 0; at < clipBytes; at += chunk) {
            const int n = std::min(chunk, clipBytes - at);
            std::memcpy(out.data(), clip().data() + at, static_cast<std::size_t>(n));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{clipBytes});
}
BENCHMARK(BM_MemcpyChunks)->Arg(16384)->Arg(4)->Arg(1);

// Reads the whole clip in chunks: args are the chunk size and the read buffer size (0: none).
void BM_ReadChunks(benchmark::State& state) {
    const int chunk = static_cast<int>(state.range(0));
    const int bufferSize = static_cast<int>(state.range(1));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(chunk));
    MemoryStream stream;
    for (auto _ : state) {
        openClip(stream, bufferSize, state);
        while (stream.read(out.data(), chunk) == chunk) benchmark::DoNotOptimize(out.data());
        stream.close();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{clipBytes});
}
BENCHMARK(BM_ReadChunks)
    ->ArgNames({"chunk", "buffer"})
    ->Args({16384, 0})
    ->Args({16384, 4096})
    ->Args({16384, 65536})
    ->Args({4, 0})
    ->Args({4, 4096})
    ->Args({1, 0})
    ->Args({1, 4096});

// Frame probing: a 4-byte peek at each header, then a skip over the frame. Args are the
// frame length (417: 128 kbit/s at 44.1 kHz) and the read buffer size. The loop stops before
// the last skip would pass the end: an unbuffered memory stream rewinds on such a seek.
void BM_PeekAndSkip(benchmark::State& state) {
    const int frame = static_cast<int>(state.range(0));
    const int bufferSize = static_cast<int>(state.range(1));
    MemoryStream stream;
    std::uint8_t header[4];
    std::int64_t frames = 0;
    for (auto _ : state) {
        openClip(stream, bufferSize, state);
        while (stream.control(CtlGetRemaining, nullptr, 0) > frame && stream.peek(header, 4) == 4) {
            benchmark::DoNotOptimize(header);
            stream.skip(frame);
            ++frames;
        }
        stream.close();
    }
    state.SetItemsProcessed(frames);
    state.SetBytesProcessed(state.iterations() * std::int64_t{clipBytes});
}
BENCHMARK(BM_PeekAndSkip)
    ->ArgNames({"frame", "buffer"})
    ->Args({417, 0})
    ->Args({417, 4096})
    ->Args({417, 65536});

// A header read as a peek of 4 and a read of the frame's bytes, the way a frame is taken in.
void BM_PeekThenReadFrame(benchmark::State& state) {
    const int frame = static_cast<int>(state.range(0));
    const int bufferSize = static_cast<int>(state.range(1));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(frame));
    MemoryStream stream;
    std::uint8_t header[4];
    for (auto _ : state) {
        openClip(stream, bufferSize, state);
        while (stream.peek(header, 4) == 4 && stream.read(out.data(), frame) == frame)
            benchmark::DoNotOptimize(out.data());
        stream.close();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{clipBytes});
}
BENCHMARK(BM_PeekThenReadFrame)
    ->ArgNames({"frame", "buffer"})
    ->Args({417, 0})
    ->Args({417, 4096})
    ->Args({417, 65536});

// Discarding the whole clip: read with a null buffer goes through a 256-byte scratch area.
void BM_DiscardAll(benchmark::State& state) {
    const int bufferSize = static_cast<int>(state.range(0));
    MemoryStream stream;
    for (auto _ : state) {
        openClip(stream, bufferSize, state);
        benchmark::DoNotOptimize(stream.read(nullptr, clipBytes));
        stream.close();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{clipBytes});
}
BENCHMARK(BM_DiscardAll)->ArgName("buffer")->Arg(0)->Arg(4096);

}  // namespace
}  // namespace slideshow

BENCHMARK_MAIN();
