#pragma once
// Real encoders run on a known signal, for the tests of streams as encoders write them.

#include <cstdint>
#include <string>
#include <vector>

namespace slideshow::test {

// Whether the program is on the PATH.
bool haveTool(const char* tool);

// Noise in the first channel (so that a lag of one sample shows), a tone in the second.
std::vector<std::int16_t> knownSignal(int rate, int channels, double seconds);

// Runs "tool options in.wav out" and returns the encoded file; empty when the tool fails.
std::vector<std::uint8_t> encode(const std::string& toolAndOptions,
                                 const std::vector<std::int16_t>& pcm, int rate, int channels);

}  // namespace slideshow::test
