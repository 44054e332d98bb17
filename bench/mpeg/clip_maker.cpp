/*
 * Generates a stereo signal as headerless 16-bit samples, has twolame encode it through the shell
 * and reads the result back into memory. The folder carries the process id, so benchmarks running
 * side by side do not share files. It is removed whether or not the encoder succeeded, and the
 * returned bytes are all that is kept.
 */
#include "clip_maker.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <unistd.h>

namespace slideshow::bench {

std::vector<std::uint8_t> makeLayer2Clip(int seconds, int kbps) {
    const int rate = 44100;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("mpeg_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto raw = dir / "signal.raw";
    const auto coded = dir / "signal.mp2";
    {
        // A few drifting tones and some noise, so that every subband carries data.
        std::ofstream out(raw, std::ios::binary);
        std::mt19937 rng(1);
        std::normal_distribution<double> noise(0.0, 0.02);
        const double pi = 3.14159265358979323846;
        std::vector<std::int16_t> chunk;
        for (int i = 0; i < rate * seconds; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double l = 0.2 * std::sin(2 * pi * (220 + 30 * std::sin(0.3 * t)) * t) +
                             0.1 * std::sin(2 * pi * 3100 * t) + noise(rng);
            const double r = 0.2 * std::sin(2 * pi * 330 * t) +
                             0.05 * std::sin(2 * pi * (9000 + 500 * std::sin(t)) * t) + noise(rng);
            // The left tones peak at 0.3, about 9830 after scaling, which leaves wide headroom for
            // the noise.
            chunk.push_back(static_cast<std::int16_t>(32767 * l));
            chunk.push_back(static_cast<std::int16_t>(32767 * r));
        }
        out.write(reinterpret_cast<const char*>(chunk.data()),
                  static_cast<std::streamsize>(chunk.size() * 2));
    }
    // Raw input has no header, so the rate and channel count given here must match the samples
    // written above. The stream's block has ended by now, so the file is flushed and closed.
    const std::string command = "twolame --quiet -r -s 44100 -N 2 -m s -b " +
                                std::to_string(kbps) + " '" + raw.string() + "' '" +
                                coded.string() + "'";
    std::vector<std::uint8_t> bytes;
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(coded, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove_all(dir);
    return bytes;
}

}  // namespace slideshow::bench
