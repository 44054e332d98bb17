// mpadec: decodes MPEG audio (Layers I, II and III) to raw PCM or WAV with the system's own
// decoder.
//
//   mpadec [--format s16|f32] [--channels 0|1|2|-2] [--downsample 0|1|2] [--wav] [--no-gapless]
//          INPUT [OUTPUT]
//   mpadec --info [--no-gapless] INPUT
//   mpadec --null INPUT
//   mpadec --help
//
// Every form also takes --simd scalar|sse|avx2, which forces the vector path of the hot loops.
//
// INPUT is a file or - (standard input, read as a non-seekable stream); leading ID3v2 tags
// and junk before the first frame are stepped over. The encoder delay and padding that a
// LAME tag records are dropped unless --no-gapless is given. OUTPUT is a file or - (standard
// output, the default). Exit status: 0 on success, 1 when the input is refused or a file
// cannot be read or written, 2 for usage errors.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "file_input_stream.h"
#include "mpeg/frame_header.h"
#include "mpeg/mpeg_audio_decoder.h"
#include "mpeg/simd_path.h"
#include "mpeg/stream_summary.h"
#include "stream/memory_stream.h"
#include "wav_header.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace slideshow {
namespace {

// Info, Null and Help each replace the default Decode. Null shares decode() with Decode and leaves
// it before an output is opened.
enum class Mode { Decode, Info, Null, Help };

// Filled by parseOptions and only read afterwards. sixteenBit, downsample and channels go to
// openDecoder unchanged, so their values are the decoder's own codes; sixteenBit 0 selects 32-bit
// floats.
struct Options {
    Mode mode = Mode::Decode;
    int sixteenBit = 1;
    int channels = 0;
    int downsample = 0;
    bool wav = false;
    bool gapless = true;
    std::string input;
    std::string output = "-";
};

// Shown on stderr after a usage problem and on stdout ahead of helpText. A new option has to be
// added here, in helpText and in parseOptions.
constexpr const char* usageText =
    "usage: mpadec [--format s16|f32] [--channels 0|1|2|-2] [--downsample 0|1|2] [--wav] "
    "[--no-gapless] INPUT [OUTPUT]\n"
    "       mpadec --info [--no-gapless] INPUT\n"
    "       mpadec --null INPUT\n"
    "       mpadec --help\n"
    "       (any form also takes --simd scalar|sse|avx2)\n";

constexpr const char* helpText =
    "Decodes MPEG audio (Layers I, II and III; MPEG-1, MPEG-2 and MPEG-2.5) with the\n"
    "slide-show player's decoder.\n"
    "\n"
    "  INPUT, OUTPUT            a file, or - for standard input or output (OUTPUT's default)\n"
    "  --format s16|f32         16-bit samples (default), or 32-bit floats on the 16-bit\n"
    "                           scale (+-32768); in a WAV file floats are at +-1.0\n"
    "  --channels 0|1|2|-2      as the stream (default), mono mix, stereo, or the mono mix\n"
    "                           on both channels\n"
    "  --downsample 0|1|2       full (default), half or quarter sample rate\n"
    "  --wav                    a WAV file in place of raw little-endian samples\n"
    "  --no-gapless             keeps the encoder delay and padding a LAME tag records\n"
    "  --info                   prints the stream's format and length\n"
    "  --null                   decodes and discards the output (for timing)\n"
    "  --simd scalar|sse|avx2   forces the vector path of the decoder's hot loops\n"
    "  --help                   prints this help\n"
    "\n"
    "Exit status: 0 on success, 1 when the input is refused or a file cannot be read or\n"
    "written, 2 for usage errors.\n";

// Returns the exit status, so main can hand the result straight back.
int usage(const std::string& problem) {
    std::fprintf(stderr, "mpadec: %s\n%s", problem.c_str(), usageText);
    return 2;
}

// Walks the arguments once, in any order; a repeated option overwrites the earlier value. On
// false, problem holds the message for usage() and options may be half filled, so the caller must
// not use them.
bool parseOptions(int argc, char** argv, Options& options, std::string& problem) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures i by reference and moves it on, so the loop does not look at the value again as
        // an argument. The value is taken even when it starts with a dash, which --channels -2
        // needs.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                problem = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--format") {
            if (!value(v)) return false;
            if (v != "s16" && v != "f32") {
                problem = "unknown format '" + v + "'";
                return false;
            }
            options.sixteenBit = v == "s16" ? 1 : 0;
        } else if (arg == "--channels") {
            if (!value(v)) return false;
            if (v != "0" && v != "1" && v != "2" && v != "-2") {
                problem = "--channels takes 0, 1, 2 or -2";
                return false;
            }
            // The list above lets only four spellings through, so stoi cannot throw here.
            options.channels = std::stoi(v);
        } else if (arg == "--downsample") {
            if (!value(v)) return false;
            if (v != "0" && v != "1" && v != "2") {
                problem = "--downsample takes 0, 1 or 2";
                return false;
            }
            options.downsample = std::stoi(v);
        } else if (arg == "--simd") {
            // The vector path of the decoder's hot loops, for comparing and timing them.
            if (!value(v)) return false;
            SimdPath path = SimdPath::Scalar;
            if (!parseSimdPath(v, path)) {
                problem = "--simd takes scalar, sse or avx2";
                return false;
            }
            // Takes effect during parsing and leaves no trace in Options. It therefore comes
            // before the decoder is made in decode() or the stream is summarised in printInfo().
            if (!forceSimdPath(path)) {
                problem = "no " + v + " path on this processor";
                return false;
            }
        } else if (arg == "--wav") {
            options.wav = true;
        } else if (arg == "--no-gapless") {
            options.gapless = false;
        } else if (arg == "--info") {
            options.mode = Mode::Info;
        } else if (arg == "--null") {
            options.mode = Mode::Null;
        } else if (arg == "--help" || arg == "-h") {
            options.mode = Mode::Help;
            // Leaves at once, so help needs no input and the arguments after it go unchecked. A
            // mistake before it is still reported.
            return true;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            // A lone - is only one character long, so it does not land here but counts as an
            // operand, meaning standard input or output.
            problem = "unknown option '" + arg + "'";
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    // Counted only after the loop, because the mode may be set behind the operands: "a.mp3 b.wav
    // --info" has two operands where Info allows one, and is refused.
    const std::size_t most = options.mode == Mode::Decode ? 2 : 1;
    if (positional.empty() || positional.size() > most) {
        problem = positional.empty() ? "no input given" : "too many arguments";
        return false;
    }
    options.input = positional[0];
    if (positional.size() == 2) {
        options.output = positional[1];
    }
    return true;
}

// The input stream: a memory stream over a whole file, or standard input.
class Input {
public:
    // Sets stream to whichever member serves the path; on false, stream stays null and problem
    // says why. Call it once per Input, since the file's bytes are appended to what is already
    // there.
    bool open(const std::string& path, std::string& problem) {
        if (path == "-") {
#ifdef _WIN32
            // In text mode Windows would turn CR LF pairs into LF and take a Ctrl-Z byte as the
            // end, which corrupts MPEG data.
            _setmode(_fileno(stdin), _O_BINARY);
#endif
            pipe.open(stdin);
            stream = &pipe;
            return true;
        }
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            problem = "cannot open '" + path + "'";
            return false;
        }
        unsigned char chunk[65536];
        std::size_t got = 0;
        // fread returns 0 both at the end of the file and on an error, so ferror has to tell them
        // apart below, before fclose makes the handle invalid.
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        const bool failed = std::ferror(file) != 0;
        std::fclose(file);
        if (failed) {
            problem = "cannot read '" + path + "'";
            return false;
        }
        // The memory stream takes its length as an int, and this is the largest one; a bigger size
        // would not survive the cast below.
        if (bytes.size() > 0x7FFFFFFF) {
            problem = "'" + path + "' is too large";
            return false;
        }
        // The stream gets a pointer into bytes, which is a member and is not changed after this,
        // so the data lasts as long as the Input.
        memory.open(bytes.data(), static_cast<int>(bytes.size()));
        stream = &memory;
        return true;
    }
    // Only valid after open() has returned true; before that there is no stream to refer to.
    Stream& get() { return *stream; }

private:
    std::vector<unsigned char> bytes;
    MemoryStream memory;
    FileInputStream pipe;
    // Points at memory or pipe within this same object, so an Input has to stay where it was
    // opened; the functions here take it by reference.
    Stream* stream = nullptr;
};

// Reads only input and gapless from the options. The byte figures are for 16-bit samples in the
// stream's own channel count, whatever --format, --channels or --downsample say.
int printInfo(Input& input, const Options& options) {
    const StreamSummary s = summariseStream(input.get(), options.gapless);
    if (!s.decodable) {
        std::fprintf(stderr, "mpadec: %s: %s\n", options.input.c_str(),
                     describeProbeFailure(s.failure));
        return 1;
    }
    // A block is 1152 samples per channel at two bytes each: 4608 bytes in stereo, 2304 in mono.
    const long long blockBytes = 2LL * s.channels * 1152;
    const long long pcmBytes = s.samples * 2 * s.channels;
    // The summary counts layers from 0, so Layer III is stored as 2.
    std::printf("layer: %d\n", s.layer + 1);
    std::printf("version: %s\n", mpegVersionName(s.versionShift));
    std::printf("sample rate: %d\n", s.sampleRate);
    std::printf("channels: %d\n", s.channels);
    std::printf("bitrate: %d\n", s.bitrate);
    std::printf("vbr: %s\n", s.vbr ? "yes" : "no");
    std::printf("length from: %s\n", s.lengthFromHeader ? "header" : "decoding");
    // A negative delay means there is none to show, and the padding is then left out with it.
    if (s.encoderDelay >= 0) {
        std::printf("encoder delay: %d\nencoder padding: %d\n", s.encoderDelay, s.encoderPadding);
    }
    std::printf("gapless: %s\n", s.gaplessTrimmed ? "yes" : "no");
    std::printf("samples: %lld\n", s.samples);
    std::printf("seconds: %.3f\n", static_cast<double>(s.samples) / s.sampleRate);
    // Rounds up, so a partly filled last block counts. In stereo, 1153 samples make 4612 bytes,
    // and (4612 + 4607) / 4608 gives 2 blocks.
    std::printf("total blocks: %lld\n", (pcmBytes + blockBytes - 1) / blockBytes);
    std::printf("pcm length: %lld\n", pcmBytes);
    return 0;
}

// The decoder's floats are on the 16-bit scale; a float WAV holds +-1.0.
void toUnitScale(unsigned char* bytes, int count) {
    // Works in place on whole floats; a tail of fewer than four bytes is left alone. memcpy is
    // used because a byte buffer may not be read through a float pointer.
    for (int i = 0; i + 4 <= count; i += 4) {
        float v;
        std::memcpy(&v, bytes + i, 4);
        // 16384 becomes 0.5. The factor is a power of two, so ordinary values lose no precision.
        v *= 1.0f / 32768.0f;
        std::memcpy(bytes + i, &v, 4);
    }
}

// An empty write succeeds without reaching fwrite, which matters when nothing was decoded: the
// data pointer of an empty vector may be null.
bool writeAll(std::FILE* out, const void* data, std::size_t size) {
    return size == 0 || std::fwrite(data, 1, size, out) == size;
}

// Opens the decoder on the input, then pulls PCM chunk by chunk until a short read. The output is
// created only after the decoder has accepted the input, so a refused input does not truncate an
// existing file.
int decode(Input& input, const Options& options) {
    MpegAudioDecoder decoder;
    // Set before openDecoder, so that the setting is already in place when the stream is opened.
    decoder.control(CtlSetGapless, nullptr, options.gapless ? 1 : 0);
    int rate = 0;
    int stereo = 0;
    if (decoder.openDecoder(input.get(), rate, stereo, options.sixteenBit, options.downsample,
                            options.channels) != 0) {
        // The open can fail without the probe having recorded a reason; the message then falls
        // back to NoFrames.
        const ProbeFailure failure = decoder.probeResult().failure;
        std::fprintf(stderr, "mpadec: %s: %s\n", options.input.c_str(),
                     describeProbeFailure(failure == ProbeFailure::None ? ProbeFailure::NoFrames
                                                                        : failure));
        return 1;
    }
    std::vector<unsigned char> chunk(1u << 16);
    // The format, channel and downsample options still reach the decoder here, so they affect what
    // is timed. A read shorter than the chunk ends the loop.
    if (options.mode == Mode::Null) {
        while (decoder.read(chunk.data(), static_cast<int>(chunk.size())) ==
               static_cast<int>(chunk.size())) {
        }
        return 0;
    }

    const bool toStdout = options.output == "-";
#ifdef _WIN32
    if (toStdout) {
        _setmode(_fileno(stdout), _O_BINARY);
    }
#endif
    std::FILE* out = toStdout ? stdout : std::fopen(options.output.c_str(), "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "mpadec: cannot create '%s'\n", options.output.c_str());
        return 1;
    }
    // rate and stereo were filled in by openDecoder and describe the output, so the header is
    // built from them and not from the options.
    const int channels = stereo ? 2 : 1;
    const int sampleBytes = options.sixteenBit ? 2 : 4;
    // A WAV header needs the data size: a file gets it patched in at the end; standard
    // output gets the whole PCM collected first.
    std::vector<unsigned char> collected;
    const bool collect = options.wav && toStdout;
    bool ok = true;
    if (options.wav && !toStdout) {
        // Holds the place with a data size of 0. The final header has the same length, as that
        // depends only on sampleBytes, so it can overwrite this one without touching the samples.
        const auto header = makeWavHeader(rate, channels, sampleBytes, 0);
        ok = writeAll(out, header.data(), header.size());
    }
    std::uint64_t total = 0;
    for (;;) {
        const int n = decoder.read(chunk.data(), static_cast<int>(chunk.size()));
        total += static_cast<std::uint64_t>(n);
        // Raw float output stays on the 16-bit scale; only WAV output is rescaled. The chunk size
        // is a multiple of four, so a full chunk never splits a float.
        if (options.wav && !options.sixteenBit) {
            toUnitScale(chunk.data(), n);
        }
        if (collect) {
            collected.insert(collected.end(), chunk.begin(), chunk.begin() + n);
        } else {
            // After a failed write no more is written, but decoding runs on to the end and the
            // failure is reported once, below.
            ok = ok && writeAll(out, chunk.data(), static_cast<std::size_t>(n));
        }
        if (n < static_cast<int>(chunk.size())) {
            break;
        }
    }
    // The RIFF size (header and data, less 8 bytes) must fit 32 bits.
    const std::uint64_t headerBytes = makeWavHeader(rate, channels, sampleBytes, 0).size();
    const auto dataBytes =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(total, 0xFFFFFFFFu + 8 - headerBytes));
    if (collect) {
        // Nothing has been written to standard output yet, so the header can go first with its
        // real size, and no seek is needed on what may be a pipe.
        const auto header = makeWavHeader(rate, channels, sampleBytes, dataBytes);
        ok = writeAll(out, header.data(), header.size()) &&
             writeAll(out, collected.data(), collected.size());
    } else if (options.wav) {
        const auto header = makeWavHeader(rate, channels, sampleBytes, dataBytes);
        // Goes back over the placeholder header. An output that cannot seek fails here and is
        // reported as a write error.
        ok = ok && std::fseek(out, 0, SEEK_SET) == 0 && writeAll(out, header.data(), header.size());
    }
    // Buffered data may fail to reach the disk only now. The call stands before && so that it runs
    // even when ok is already false; the fclose below is ordered the same way.
    ok = std::fflush(out) == 0 && ok;
    // Standard output was not opened here, so it is flushed but not closed.
    if (!toStdout) {
        ok = std::fclose(out) == 0 && ok;
    }
    if (!ok) {
        std::fprintf(stderr, "mpadec: cannot write '%s'\n", options.output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace slideshow

// A usage problem gives status 2; a failed open, a refused input or a failed write gives 1.
int main(int argc, char** argv) {
    using namespace slideshow;
    Options options;
    std::string problem;
    if (!parseOptions(argc, argv, options, problem)) {
        return usage(problem);
    }
    if (options.mode == Mode::Help) {
        std::printf("%s\n%s", usageText, helpText);
        return 0;
    }
    Input input;
    if (!input.open(options.input, problem)) {
        std::fprintf(stderr, "mpadec: %s\n", problem.c_str());
        return 1;
    }
    // Null goes to decode() as well; Help has already returned.
    return options.mode == Mode::Info ? printInfo(input, options) : decode(input, options);
}
