// mpadec: decodes MPEG audio (Layers I, II and III) to raw PCM or WAV with the system's own
// decoder.
//
//   mpadec [--format s16|f32] [--channels 0|1|2|-2] [--downsample 0|1|2] [--wav] INPUT [OUTPUT]
//   mpadec --info INPUT
//   mpadec --null INPUT
//
// Every form also takes --simd scalar|sse|avx2, which forces the vector path of the hot loops.
//
// INPUT is a file or - (standard input, read as a non-seekable stream); leading ID3v2 tags
// are stepped over. OUTPUT is a file or - (standard output, the default). Exit status: 0 on
// success, 1 when the input is refused or a file cannot be read or written, 2 for usage
// errors.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "file_input_stream.h"
#include "mpeg/frame_header.h"
#include "mpeg/mpeg_audio_decoder.h"
#include "mpeg/simd_path.h"
#include "sound/memory_stream.h"
#include "wav_header.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace slideshow {
namespace {

enum class Mode { Decode, Info, Null };

struct Options {
    Mode mode = Mode::Decode;
    int sixteenBit = 1;
    int channels = 0;
    int downsample = 0;
    bool wav = false;
    std::string input;
    std::string output = "-";
};

constexpr const char* usageText =
    "usage: mpadec [--format s16|f32] [--channels 0|1|2|-2] [--downsample 0|1|2] [--wav] "
    "INPUT [OUTPUT]\n"
    "       mpadec --info INPUT\n"
    "       mpadec --null INPUT\n"
    "       (any form also takes --simd scalar|sse|avx2)\n";

int usage(const std::string& problem) {
    std::fprintf(stderr, "mpadec: %s\n%s", problem.c_str(), usageText);
    return 2;
}

bool parseOptions(int argc, char** argv, Options& options, std::string& problem) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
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
            if (!forceSimdPath(path)) {
                problem = "no " + v + " path on this processor";
                return false;
            }
        } else if (arg == "--wav") {
            options.wav = true;
        } else if (arg == "--info") {
            options.mode = Mode::Info;
        } else if (arg == "--null") {
            options.mode = Mode::Null;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            problem = "unknown option '" + arg + "'";
            return false;
        } else {
            positional.push_back(arg);
        }
    }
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

// Size of the ID3v2 tag at the start of bytes (at least 10), or 0 when there is none. The
// size bytes are taken whole, as the player takes them.
long long id3TagSize(const unsigned char* bytes) {
    if (std::memcmp(bytes, "ID3", 3) != 0) {
        return 0;
    }
    return 10 + (static_cast<long long>(bytes[6]) << 21) + (bytes[7] << 14) + (bytes[8] << 7) +
           bytes[9];
}

// The input stream: a memory stream over a whole file, or standard input.
class Input {
public:
    bool open(const std::string& path, std::string& problem) {
        if (path == "-") {
#ifdef _WIN32
            _setmode(_fileno(stdin), _O_BINARY);
#endif
            pipe.open(stdin);
            unsigned char head[10];
            while (pipe.peek(head, 10) == 10) {
                const long long tag = id3TagSize(head);
                if (tag == 0 || tag > 0x7FFFFFFF) {
                    break;
                }
                pipe.read(nullptr, static_cast<int>(tag));
            }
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
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        const bool failed = std::ferror(file) != 0;
        std::fclose(file);
        if (failed) {
            problem = "cannot read '" + path + "'";
            return false;
        }
        if (bytes.size() > 0x7FFFFFFF) {
            problem = "'" + path + "' is too large";
            return false;
        }
        std::size_t start = 0;
        while (bytes.size() - start >= 10) {
            const long long tag = id3TagSize(bytes.data() + start);
            if (tag == 0) {
                break;
            }
            // A tag that runs past the end leaves nothing to decode.
            start = tag > static_cast<long long>(bytes.size() - start) ? bytes.size()
                                                                       : start + static_cast<std::size_t>(tag);
        }
        memory.open(bytes.data() + start, static_cast<int>(bytes.size() - start));
        stream = &memory;
        return true;
    }
    Stream& get() { return *stream; }

private:
    std::vector<unsigned char> bytes;
    MemoryStream memory;
    FileInputStream pipe;
    Stream* stream = nullptr;
};

const char* versionName(int versionShift) {
    switch (versionShift) {
    case 0: return "MPEG-1";
    case 1: return "MPEG-2";
    default: return "MPEG-2.5";
    }
}

int printInfo(Input& input, const Options& options) {
    int layer = 0;
    int versionShift = 0;
    int rate = 0;
    int twoChannels = 0;
    int bitrate = 0;
    if (!probeStream(input.get(), layer, versionShift, rate, twoChannels, bitrate)) {
        std::fprintf(stderr, "mpadec: %s: not a decodable MPEG audio stream\n",
                     options.input.c_str());
        return 1;
    }
    MpegAudioDecoder decoder;
    int pcmRate = 0;
    int stereo = 0;
    if (decoder.openDecoder(input.get(), pcmRate, stereo, options.sixteenBit, options.downsample,
                            options.channels) != 0) {
        std::fprintf(stderr, "mpadec: %s: the decoder refused the stream\n",
                     options.input.c_str());
        return 1;
    }
    const int length = decoder.control(CtlGetLength, nullptr, 0);
    const int blockBytes = ((options.sixteenBit ? 2 : 4) * (stereo ? 2 : 1) * 1152) >>
                           options.downsample;
    std::printf("layer: %d\n", layer + 1);
    std::printf("version: %s\n", versionName(versionShift));
    std::printf("sample rate: %d\n", rate);
    std::printf("channels: %d\n", twoChannels ? 2 : 1);
    std::printf("bitrate: %d\n", bitrate);
    std::printf("total blocks: %d\n", blockBytes ? length / blockBytes : 0);
    std::printf("pcm length: %d\n", length);
    return 0;
}

bool writeAll(std::FILE* out, const void* data, std::size_t size) {
    return size == 0 || std::fwrite(data, 1, size, out) == size;
}

int decode(Input& input, const Options& options) {
    MpegAudioDecoder decoder;
    int rate = 0;
    int stereo = 0;
    if (decoder.openDecoder(input.get(), rate, stereo, options.sixteenBit, options.downsample,
                            options.channels) != 0) {
        std::fprintf(stderr, "mpadec: %s: not a decodable MPEG audio stream\n",
                     options.input.c_str());
        return 1;
    }
    std::vector<unsigned char> chunk(1u << 16);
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
    const int channels = stereo ? 2 : 1;
    const int sampleBytes = options.sixteenBit ? 2 : 4;
    // A WAV header needs the data size: a file gets it patched in at the end; standard
    // output gets the whole PCM collected first.
    std::vector<unsigned char> collected;
    const bool collect = options.wav && toStdout;
    bool ok = true;
    if (options.wav && !toStdout) {
        const auto header = makeWavHeader(rate, channels, sampleBytes, 0);
        ok = writeAll(out, header.data(), header.size());
    }
    std::uint64_t total = 0;
    for (;;) {
        const int n = decoder.read(chunk.data(), static_cast<int>(chunk.size()));
        total += static_cast<std::uint64_t>(n);
        if (collect) {
            collected.insert(collected.end(), chunk.begin(), chunk.begin() + n);
        } else {
            ok = ok && writeAll(out, chunk.data(), static_cast<std::size_t>(n));
        }
        if (n < static_cast<int>(chunk.size())) {
            break;
        }
    }
    const auto dataBytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(total, 0xFFFFFFDBu));
    if (collect) {
        const auto header = makeWavHeader(rate, channels, sampleBytes, dataBytes);
        ok = writeAll(out, header.data(), header.size()) &&
             writeAll(out, collected.data(), collected.size());
    } else if (options.wav) {
        const auto header = makeWavHeader(rate, channels, sampleBytes, dataBytes);
        ok = ok && std::fseek(out, 0, SEEK_SET) == 0 && writeAll(out, header.data(), header.size());
    }
    ok = std::fflush(out) == 0 && ok;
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

int main(int argc, char** argv) {
    using namespace slideshow;
    Options options;
    std::string problem;
    if (!parseOptions(argc, argv, options, problem)) {
        return usage(problem);
    }
    Input input;
    if (!input.open(options.input, problem)) {
        std::fprintf(stderr, "mpadec: %s\n", problem.c_str());
        return 1;
    }
    return options.mode == Mode::Info ? printInfo(input, options) : decode(input, options);
}
