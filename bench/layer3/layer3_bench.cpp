// Layer III decoding speed. The clip is three minutes of a generated signal (tones, noise and
// clicks, so that every block type occurs) encoded by lame at 128 kbit/s stereo when the
// benchmark starts. Other installed decoders run on the same file as extra entries, so their
// time stands beside ours; they need not be present.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "mpeg/layer3_hybrid.h"
#include "mpeg/layer3_tables.h"
#include "mpeg/mpeg_audio_decoder.h"
#include "mpeg/simd_path.h"
#include "stream/memory_stream.h"

namespace {

using namespace slideshow;

// Measures decoding speed on one shared clip, which is generated, encoded and loaded on first use
// and then kept for the whole run. The in-process decoder reads the clip from memory, while the
// external programs are run through the shell on the same file. Both report seconds of audio per
// second of measured time, so their counters compare directly. The filterbank benchmark stands
// apart: it needs no clip and feeds random lines straight to one processing stage. An entry whose
// requirements are absent is skipped with a message, and the others still run.
constexpr int rate = 44100;
constexpr int seconds = 180;

// Shifting out the lowest byte first makes the file little-endian on any host: 44100 (0xAC44) in 4
// bytes becomes 44 AC 00 00.
void putLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(value >> (8 * i)));
}

// Writes the test signal as a 16-bit stereo WAV file.
bool writeSignal(const std::string& path) {
    // 44100 * 180 = 7,938,000 frames of 4 bytes give 31,752,000 data bytes, well within the 32-bit
    // size fields.
    const std::uint32_t frames = rate * seconds;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk header, hence 36 of the 44 header bytes plus
    // the data.
    putLe(out, 36 + frames * 4, 4);
    out.write("WAVEfmt ", 8);
    putLe(out, 16, 4);
    putLe(out, 1, 2);
    putLe(out, 2, 2);
    putLe(out, rate, 4);
    putLe(out, rate * 4, 4);
    putLe(out, 4, 2);
    putLe(out, 16, 2);
    out.write("data", 4);
    putLe(out, frames * 4, 4);
    // The fixed seed gives the same signal on every run of a build, so figures can be compared
    // between runs.
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0.0, 1.0);
    const double pi = 3.14159265358979323846;
    double pink = 0.0;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        // Each value keeps 98% of the last, which shifts the noise towards low frequencies. Its
        // spread settles near 5, so the factor 300 below makes it about 1500.
        pink = 0.98 * pink + noise(random);
        // A burst every 11025 samples, four a second: the envelope starts at 9000, falls by a
        // factor of e every 60 samples and is cut at 300, when it is near 60.
        const double click = (i % 11025) < 300 ? 9000.0 * std::exp(-double(i % 11025) / 60.0) : 0.0;
        const double left = 4000 * std::sin(2 * pi * 220 * t) + 2500 * std::sin(2 * pi * 1870 * t) +
                            300 * pink + click * noise(random);
        const double right = 3500 * std::sin(2 * pi * 330 * t + 1) +
                             1500 * std::sin(2 * pi * 5200 * t) + 300 * pink +
                             click * noise(random);
        putLe(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(left)), 2);
        putLe(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(right)), 2);
    }
    return static_cast<bool>(out);
}

// Empty bytes mark a clip that could not be made; path may be set even then, so callers test
// bytes.
struct Clip {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

// The static is built once, on the first call. Callers fetch it ahead of their timed loops, which
// keeps generating and encoding out of the figures.
const Clip& clip() {
    static const Clip made = [] {
        Clip c;
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "layer3-bench";
        std::filesystem::create_directories(dir);
        const std::string wav = (dir / "signal.wav").string();
        c.path = (dir / "signal.mp3").string();
        if (!writeSignal(wav)) return c;
        const std::string command = "lame --quiet -b 128 '" + wav + "' '" + c.path + "'";
        if (std::system(command.c_str()) != 0) return c;
        // Only the WAV is deleted; the MP3 stays because the external decoders open it by path.
        std::filesystem::remove(wav);
        std::ifstream in(c.path, std::ios::binary);
        c.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return c;
    }();
    return made;
}

void decodeOurs(benchmark::State& state, int sixteenBit) {
    const Clip& c = clip();
    if (c.bytes.empty()) {
        state.SkipWithError("lame is not installed or failed");
        return;
    }
    auto decoder = std::make_unique<MpegAudioDecoder>();
    std::vector<std::uint8_t> pcm(MpegAudioDecoder::pcmBlockCapacity * 4);
    const int chunk = static_cast<int>(pcm.size());
    long long bytes = 0;
    for (auto _ : state) {
        // A new stream rewinds the clip for each pass, while the decoder object is reused, so
        // opening is timed but allocating the decoder is not.
        MemoryStream input;
        input.open(c.bytes.data(), static_cast<int>(c.bytes.size()));
        int sampleRate = 0, stereo = 0;
        if (decoder->openDecoder(input, sampleRate, stereo, sixteenBit, 0, 0) != 0) {
            state.SkipWithError("the decoder refused the clip");
            return;
        }
        int got;
        while ((got = decoder->read(pcm.data(), chunk)) > 0) bytes += got;
        benchmark::DoNotOptimize(pcm.data());
    }
    // A stereo frame takes 4 bytes as 16-bit samples or 8 as floats: 31,752,000 / 4 / 44100 = 180
    // seconds.
    state.counters["audio_s_per_s"] = benchmark::Counter(
        double(bytes) / (sixteenBit ? 4.0 : 8.0) / rate, benchmark::Counter::kIsRate);
}

void BM_Layer3Decode16(benchmark::State& state) { decodeOurs(state, 1); }
void BM_Layer3DecodeFloat(benchmark::State& state) { decodeOurs(state, 0); }

// The hybrid filterbank of one granule (long blocks, lines everywhere) on the path given as the
// argument: 0 scalar, 1 SSE, 2 AVX.
void BM_Layer3HybridGranule(benchmark::State& state) {
    const SimdPath path = static_cast<SimdPath>(state.range(0));
    if (!simdPathAvailable(path)) {
        state.SkipWithError("path not available here");
        return;
    }
    initLayer3Tables();
    auto layer3 = std::make_unique<Layer3State>();
    Layer3GranuleInfo info;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    float source[576], lines[576], overlap[576] = {}, out[18][32];
    for (float& v : source) v = value(random);
    for (auto _ : state) {
        // Every iteration starts from the same lines; the copy is part of the measured time. The
        // overlap is zeroed only once, before the loop.
        std::copy(std::begin(source), std::end(source), lines);
        layer3HybridFilterbank(*layer3, info, out, overlap, lines, {0, 0, path});
        benchmark::DoNotOptimize(out);
    }
    state.SetLabel(simdPathName(path));
}

// Times an external command on the clip; %s is replaced by its path.
void runExternal(benchmark::State& state, const std::string& probe, const std::string& pattern) {
    const Clip& c = clip();
    if (c.bytes.empty()) {
        state.SkipWithError("lame is not installed or failed");
        return;
    }
    // Probing first tells a missing program apart from one that fails on the clip.
    if (std::system((probe + " > /dev/null 2>&1").c_str()) != 0) {
        state.SkipWithError("not installed");
        return;
    }
    std::string command = pattern;
    // The pattern must contain %s, or replace throws. The quotes keep a path with spaces as one
    // shell argument.
    command.replace(command.find("%s"), 2, "'" + c.path + "'");
    command += " > /dev/null 2>&1";
    for (auto _ : state) {
        // The work happens in a child process, whose CPU time the library does not count by
        // default, so wall time is taken here and handed over by hand.
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the decoder failed");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["audio_s_per_s"] = benchmark::Counter(
        double(seconds) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Mpg123(benchmark::State& state) {
    runExternal(state, "mpg123 --version", "mpg123 -q -t %s");
}
void BM_FfmpegNull(benchmark::State& state) {
    runExternal(state, "ffmpeg -version", "ffmpeg -nostdin -v quiet -threads 1 -i %s -f null -");
}

}  // namespace

// The machine may be shared: with --benchmark_repetitions, the minimum is the fairest figure.
double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_Layer3Decode16)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);
BENCHMARK(BM_Layer3DecodeFloat)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);
// The range includes both ends, giving the arguments 0, 1 and 2.
BENCHMARK(BM_Layer3HybridGranule)->DenseRange(0, 2);
// UseManualTime makes the library use the times that runExternal sets; the ffmpeg entry needs it
// too.
BENCHMARK(BM_Mpg123)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", minimum);
BENCHMARK(BM_FfmpegNull)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", minimum);

BENCHMARK_MAIN();
