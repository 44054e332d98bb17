// Decoding pictures of the default show's kinds and sizes, and scaling to typical slide areas.
// When libjpeg-turbo's djpeg is installed, the same files are also decoded by it with the same
// settings, so the cost of the glue shows beside the library's own (djpeg's numbers include
// starting a process, measured alone by the 8 x 8 case).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "picture/jpeg_decoder.h"
#include "picture/jpeg_encoder.h"
#include "picture/pixel_orientation.h"
#include "picture/pixel_scaling.h"
#ifdef SLIDESHOW_DEFAULT_SHOW_PATH
#include "show/show_package.h"
#endif

// POSIX leaves this declaration to the program. It stands outside the namespace so that it names
// the C library's variable, which djpeg() passes on to the child.
extern char** environ;

namespace slideshow {
namespace {

// The kind is captured from the description, so the generated samples always match the colour
// format being encoded.
std::vector<std::uint8_t> makePicture(const JpegDescription& description) {
    return encodeJpeg(description, [kind = description.kind](int x, int y, std::uint8_t* s) {
        photoLikeSamples(kind, x, y, s);
    });
}

// Encoded once, on the first call. That happens during registration, so the encoder never enters a
// timing.
const std::vector<std::uint8_t>& progressive800x600() {
    static const auto jpeg = makePicture({.width = 800, .height = 600, .progressive = true, .quality = 85});
    return jpeg;
}

const std::vector<std::uint8_t>& grey474x400() {
    static const auto jpeg = makePicture({.width = 474, .height = 400, .kind = JpegKind::Grey, .quality = 85});
    return jpeg;
}

const std::vector<std::uint8_t>& tiny8x8() {
    static const auto jpeg = makePicture({.width = 8, .height = 8, .kind = JpegKind::Grey, .quality = 85});
    return jpeg;
}

// The pixel buffer lives for one iteration, so allocating and freeing it are part of the measured
// time.
void decode(benchmark::State& state, const std::vector<std::uint8_t>& jpeg) {
    for (auto _ : state) {
        std::int32_t w = 0, h = 0;
        PixelBuffer pixels = decodeJpegToPixels(jpeg.data(), std::int32_t(jpeg.size()), w, h);
        if (!pixels) state.SkipWithError("picture did not decode");
        benchmark::DoNotOptimize(pixels.get());
    }
}

const std::vector<std::uint8_t>& photo4000x3000() {
    static const auto jpeg = makePicture({.width = 4000, .height = 3000, .quality = 90});
    return jpeg;
}

// The same size with less fine detail (soft gradients, like sky and walls): a smaller file,
// whose entropy decoding weighs less against the rest of the decode.
const std::vector<std::uint8_t>& smooth4000x3000() {
    // The values stay within 128 plus or minus 90, that is 38 to 218, so the cast needs no clamp.
    // The third channel varies three times as fast along x as the first, which makes the colours
    // drift apart.
    static const auto jpeg = encodeJpeg({.width = 4000, .height = 3000, .quality = 90}, [](int x, int y, std::uint8_t* s) {
        for (int c = 0; c < 3; ++c) {
            const double v = 128 + 90 * std::sin(x * 0.002 * (c + 1) + y * 0.003) * std::cos(y * 0.0015 * (c + 2));
            s[c] = static_cast<std::uint8_t>(v);
        }
    });
    return jpeg;
}

// A big photo into a typical slide area: decoded whole and resampled, or decoded by the
// library at a reduced size (here a quarter) and then resampled, as the slides do.
void decodeInto(benchmark::State& state, const std::vector<std::uint8_t>& jpeg, int w, int h, bool reduced) {
    for (auto _ : state) {
        // Target sizes of 0 ask for the whole picture. With 800 x 600 as the target, a quarter of
        // 4000 x 3000 is 1000 x 750 and still covers it, while an eighth, 500 x 375, would not.
        const JpegDecodeOptions options{.targetWidth = reduced ? w : 0, .targetHeight = reduced ? h : 0};
        const JpegDecodeResult decoded = decodeJpeg(jpeg.data(), std::int32_t(jpeg.size()), options);
        if (!decoded.pixels) state.SkipWithError("picture did not decode");
        // The scaler must get the decoded size, which differs from the size of the photo when the
        // decode was reduced.
        PixelBuffer scaled = scaleNearest(decoded.pixels.get(), decoded.width, decoded.height, w, h);
        benchmark::DoNotOptimize(scaled.get());
    }
}

// Turning a decoded picture a quarter (orientation 6), as a photo taken upright needs.
void turn(benchmark::State& state, int w, int h) {
    PixelBuffer pixels = allocatePixels(w, h);
    // Four bytes per pixel. As 7 is odd, the pattern runs through all 256 byte values before it
    // repeats; writing it also touches the memory before timing starts.
    for (std::size_t i = 0; i < std::size_t(w) * h * 4; ++i) pixels[i] = std::uint8_t(i * 7);
    // Kept outside the loop with the buffer, so each pass turns the result of the one before: 4000
    // x 3000, then 3000 x 4000, and so on.
    std::int32_t width = w, height = h;
    for (auto _ : state) {
        applyOrientation(pixels, width, height, 6);
        benchmark::DoNotOptimize(pixels.get());
    }
}

// The source is filled once and only read afterwards; each pass pays for the scaled buffer as well
// as for the scaling.
void scale(benchmark::State& state, int sw, int sh, int w, int h) {
    const PixelBuffer source = allocatePixels(sw, sh);
    for (std::size_t i = 0; i < std::size_t(sw) * sh * 4; ++i) source[i] = std::uint8_t(i * 7);
    for (auto _ : state) {
        PixelBuffer scaled = scaleNearest(source.get(), sw, sh, w, h);
        benchmark::DoNotOptimize(scaled.get());
    }
}

const char* const djpegPath = "/usr/bin/djpeg";

void djpeg(benchmark::State& state, const std::vector<std::uint8_t>& jpeg, const char* name) {
    // The process id separates concurrent runs, and the name separates the pictures within one
    // run.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("slideshow-bench-" + std::to_string(getpid()) + "-" + name);
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(jpeg.data(), 1, jpeg.size(), f);
        std::fclose(f);
    }
    std::string path = file.string();
    // posix_spawn takes pointers to non-const characters, so the arguments are writable arrays
    // instead of literals. The path string must outlive the loop too, because argv points into it.
    char arg0[] = "djpeg", dct[] = "-dct", fast[] = "fast", nosmooth[] = "-nosmooth",
         outfile[] = "-outfile", devnull[] = "/dev/null";
    char* argv[] = {arg0, dct, fast, nosmooth, outfile, devnull, path.data(), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        // The order matters: a child is waited for only if it was started, and its exit code is
        // read only if it exited normally. Waiting here puts the whole life of the process into
        // the time.
        if (posix_spawn(&pid, djpegPath, nullptr, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // A break rather than a return, so that the temporary file is still removed below.
            state.SkipWithError("djpeg failed");
            break;
        }
    }
    std::filesystem::remove(file);
}

#ifdef SLIDESHOW_DEFAULT_SHOW_PATH
// The default, with 0 components, means that no frame header was found; it matches neither kind
// sought in registerDefaultShow.
struct FrameKind {
    bool progressive = false;
    int components = 0;
};

// Reads the start-of-frame segment of a JPEG: its coding process and component count.
FrameKind frameKind(std::span<const std::uint8_t> jpeg) {
    // Starts after the two-byte start marker. A segment's length counts its own two bytes but not
    // the marker, so a segment at 2 with length 16 leads to the next one at 20.
    std::size_t i = 2;
    while (i + 9 < jpeg.size() && jpeg[i] == 0xFF) {
        const std::uint8_t marker = jpeg[i + 1];
        // C0 is baseline, C1 extended sequential and C2 progressive. The component count follows
        // the marker, length, precision, height and width, which puts it at offset 9; the loop
        // condition keeps that byte in range.
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) return {marker == 0xC2, jpeg[i + 9]};
        i += 2 + (std::size_t(jpeg[i + 2]) << 8 | jpeg[i + 3]);
    }
    return {};
}

// The first progressive colour picture and the first greyscale one of the default show.
void registerDefaultShow() {
    static std::vector<std::uint8_t> show;
    std::ifstream in(SLIDESHOW_DEFAULT_SHOW_PATH, std::ios::binary);
    show.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A show that cannot be read or accepted adds no entries, and the other benchmarks still run.
    const auto package = ShowPackage::accept(show);
    if (!package) return;
    // Static, so the copies outlive this function: the benchmarks run later, from main. An empty
    // vector means that its kind has not been found yet, which is how the first match wins.
    static std::vector<std::uint8_t> progressive, grey;
    for (const SlideRecord& slide : package->slides()) {
        const FrameKind kind = frameKind(slide.picture);
        if (kind.progressive && kind.components == 3 && progressive.empty()) {
            progressive.assign(slide.picture.begin(), slide.picture.end());
        } else if (!kind.progressive && kind.components == 1 && grey.empty()) {
            grey.assign(slide.picture.begin(), slide.picture.end());
        }
    }
    struct Picture { const char* name; const std::vector<std::uint8_t>* jpeg; const char* file; };
    for (const Picture p : {Picture{"progressive", &progressive, "dp.jpg"}, Picture{"grey", &grey, "dg.jpg"}}) {
        if (p.jpeg->empty()) continue;
        benchmark::RegisterBenchmark((std::string("DefaultShow/decode_") + p.name).c_str(), decode, *p.jpeg);
        // Without an executable djpeg the comparison is left out instead of being listed as
        // failed.
        if (access(djpegPath, X_OK) == 0) {
            benchmark::RegisterBenchmark((std::string("DefaultShow/djpeg_") + p.name).c_str(), djpeg, *p.jpeg, p.file)
                ->UseRealTime();
        }
    }
}
#endif

void registerAll() {
    // The pictures are arguments, so they are encoded right here, even for entries that a
    // command-line filter later leaves out.
    benchmark::RegisterBenchmark("Decode/progressive_800x600", decode, progressive800x600());
    benchmark::RegisterBenchmark("Decode/grey_474x400", decode, grey474x400());
    benchmark::RegisterBenchmark("Photo/4000x3000_to_800x600_whole", decodeInto, photo4000x3000(), 800, 600, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Photo/4000x3000_to_800x600_reduced", decodeInto, photo4000x3000(), 800, 600, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Photo/smooth_4000x3000_to_800x600_whole", decodeInto, smooth4000x3000(), 800, 600, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Photo/smooth_4000x3000_to_800x600_reduced", decodeInto, smooth4000x3000(), 800, 600, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Turn/4000x3000", turn, 4000, 3000)->Unit(benchmark::kMillisecond);
    // A sixteenth of the pixels of the case above, which shows how the cost per pixel changes with
    // the size of the buffer.
    benchmark::RegisterBenchmark("Turn/1000x750", turn, 1000, 750)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Scale/474x400_to_800x600", scale, 474, 400, 800, 600);
    benchmark::RegisterBenchmark("Scale/800x600_to_1018x725", scale, 800, 600, 1018, 725);
    if (access(djpegPath, X_OK) == 0) {
        // Real time is used because the decoding runs in a child process, outside this process's
        // own CPU time.
        benchmark::RegisterBenchmark("Djpeg/progressive_800x600", djpeg, progressive800x600(), "p.jpg")->UseRealTime();
        benchmark::RegisterBenchmark("Djpeg/grey_474x400", djpeg, grey474x400(), "g.jpg")->UseRealTime();
        benchmark::RegisterBenchmark("Djpeg/process_start_8x8", djpeg, tiny8x8(), "t.jpg")->UseRealTime();
    }
#ifdef SLIDESHOW_DEFAULT_SHOW_PATH
    registerDefaultShow();
#endif
}

}  // namespace
}  // namespace slideshow

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Entries are registered at run time, so this must come before the run, which sees only what
    // is registered by then.
    slideshow::registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
