// Decoding speed of the MPEG audio decoder, as a multiple of real time.
//
// The Layer II clip (three minutes, 192 kbit/s stereo) is made at start-up with twolame.
// compare-decoders.sh times other installed decoders on the same kind of clip.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <unistd.h>

#include "clip_maker.h"
#include "mpeg/mpeg_audio_decoder.h"
#include "stream/memory_stream.h"

namespace slideshow::bench {
namespace {

constexpr int clipSeconds = 180;

const std::vector<std::uint8_t>& clip() {
    static const std::vector<std::uint8_t> bytes = makeLayer2Clip(clipSeconds, 192);
    return bytes;
}

// Decodes the whole clip with the given output options.
void decodeClip(benchmark::State& state, int sixteenBit, int downsample, int channels) {
    const auto& bytes = clip();
    if (bytes.empty()) {
        state.SkipWithError("twolame could not make the clip");
        return;
    }
    std::vector<std::uint8_t> buffer(1 << 16);
    double seconds = 0;
    for (auto _ : state) {
        MemoryStream source;
        source.open(bytes.data(), static_cast<int>(bytes.size()));
        MpegAudioDecoder decoder;
        int rate = 0;
        int stereo = 0;
        if (decoder.openDecoder(source, rate, stereo, sixteenBit, downsample, channels) != 0) {
            state.SkipWithError("the decoder refused the clip");
            return;
        }
        long long total = 0;
        int n = 0;
        while ((n = decoder.read(buffer.data(), static_cast<int>(buffer.size()))) > 0) {
            total += n;
        }
        benchmark::DoNotOptimize(buffer.data());
        const int frameBytes = (sixteenBit ? 2 : 4) * (stereo ? 2 : 1);
        seconds += static_cast<double>(total) / frameBytes / rate;
    }
    // Seconds of audio per second of decoding: the multiple of real time.
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(bytes.size()));
}

void BM_Layer2Stereo16Bit(benchmark::State& state) { decodeClip(state, 1, 0, 0); }
void BM_Layer2StereoFloat(benchmark::State& state) { decodeClip(state, 0, 0, 0); }
void BM_Layer2MonoMix(benchmark::State& state) { decodeClip(state, 1, 0, 1); }
void BM_Layer2QuarterRate(benchmark::State& state) { decodeClip(state, 1, 2, 0); }

// The fastest other decoder installed, on the same clip, for comparison: whole runs of the
// command, so its start-up is included (it is small beside three minutes of audio).
void BM_FastestOtherDecoder(benchmark::State& state) {
    const auto& bytes = clip();
    if (bytes.empty()) {
        state.SkipWithError("twolame could not make the clip");
        return;
    }
    const auto path = std::filesystem::temp_directory_path() /
                      ("mpeg_bench_clip_" + std::to_string(::getpid()) + ".mp2");
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    const std::string file = "'" + path.string() + "'";
    const std::vector<std::pair<std::string, std::string>> decoders = {
        {"mpg123", "mpg123 -q -t " + file},
        {"ffmpeg", "ffmpeg -nostdin -loglevel error -threads 1 -i " + file + " -f null -"},
    };
    double best = 0;
    std::string bestName;
    for (auto _ : state) {
        for (const auto& [name, command] : decoders) {
            if (std::system(("command -v " + name + " > /dev/null").c_str()) != 0) {
                continue;
            }
            const auto start = std::chrono::steady_clock::now();
            const int status = std::system((command + " > /dev/null 2>&1").c_str());
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (status == 0 && clipSeconds / seconds > best) {
                best = clipSeconds / seconds;
                bestName = name;
            }
        }
    }
    std::filesystem::remove(path);
    if (bestName.empty()) {
        state.SkipWithError("no other decoder (mpg123, ffmpeg) is installed");
        return;
    }
    state.SetLabel(bestName);
    state.counters["x_realtime"] = best;
}

BENCHMARK(BM_Layer2Stereo16Bit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Layer2StereoFloat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Layer2MonoMix)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Layer2QuarterRate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FastestOtherDecoder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace slideshow::bench

BENCHMARK_MAIN();
