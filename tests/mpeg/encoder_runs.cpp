/*
 * Makes a repeatable PCM signal and passes PCM through a command-line encoder, using the shell and
 * a temporary directory that is gone again when the coded bytes are returned.
 */
#include "encoder_runs.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "support/test_files.h"
#include "support/wave_file.h"

namespace slideshow::test {

namespace fs = std::filesystem;

bool haveTool(const char* tool) {
    return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}

std::vector<std::int16_t> knownSignal(int rate, int channels, double seconds) {
    const int frames = static_cast<int>(rate * seconds);
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames * channels));
    unsigned seed = 12345;
    for (int i = 0; i < frames; ++i) {
        // Unsigned overflow wraps by definition, so the fixed seed gives the same noise on every
        // run.
        seed = seed * 1103515245u + 12345u;
        // Fourteen bits give 0 to 16383; less 0x2000 that is -8192 to 8191, centred on zero and
        // well inside 16 bits.
        pcm[static_cast<std::size_t>(i * channels)] =
            static_cast<std::int16_t>(static_cast<int>((seed >> 16) & 0x3FFF) - 0x2000);
        if (channels == 2) {
            pcm[static_cast<std::size_t>(i * channels + 1)] =
                static_cast<std::int16_t>(6000 * std::sin(2 * M_PI * 440.0 * i / rate));
        }
    }
    return pcm;
}

std::vector<std::uint8_t> encode(const std::string& toolAndOptions,
                                 const std::vector<std::int16_t>& pcm, int rate, int channels) {
    // The process id separates test programs running at once, the serial number separates calls
    // within one.
    static int serial = 0;
    const fs::path dir = fs::temp_directory_path() /
                         ("encoded_stream_tests_" + std::to_string(::getpid()) + "_" +
                          std::to_string(serial++));
    fs::create_directories(dir);
    writeFile(dir / "in.wav", wavFile(pcm, rate, channels));
    // Only the paths are quoted; the shell must still split toolAndOptions into words.
    const std::string command = toolAndOptions + " '" + (dir / "in.wav").string() + "' '" +
                                (dir / "out.bin").string() + "' > /dev/null 2>&1";
    std::vector<std::uint8_t> coded;
    if (std::system(command.c_str()) == 0) coded = readFile(dir / "out.bin");
    fs::remove_all(dir);
    return coded;
}

}  // namespace slideshow::test
