#pragma once
// Helpers of the Layer III tests: whole-file decoding, reference comparison, lame encoding.

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

#include "support/reference_difference.h"
#include "support/test_files.h"

namespace slideshow::layer3test {

using test::Difference;
using test::readFile;

std::vector<std::int16_t> readPcm16(const std::string& path);

struct Decoded {
    bool opened = false;
    int sampleRate = 0;
    int channels = 0;
    int blockSamples = 0;        // samples (all channels) in one block
    std::vector<float> samples;  // interleaved, full scale +-32768
};

// Decodes a whole clip to float PCM through MpegAudioDecoder; lineGains (576 values), when
// given, are set with CtlSetLineGains once the decoder is open (after its first block).
Decoded decodeClip(const std::vector<std::uint8_t>& clip, int downsample = 0, int channels = 0,
                   const float* lineGains = nullptr);

// Compares decoded (without its final block, clamped to 16 bits) with a reference.
// decodedOffset samples of the decoder's output are stepped over first.
Difference compareWithReference(const Decoded& decoded, const std::vector<std::int16_t>& ref,
                                std::size_t decodedOffset = 0, std::size_t limit = SIZE_MAX);

// The frames of a Layer III clip that starts with a header, walked by their sizes.
struct FrameInfo {
    std::size_t offset;
    int mode;
    int versionShift;
};
std::vector<FrameInfo> walkLayer3Frames(const std::vector<std::uint8_t>& clip);

// The test process's scratch folder, for encoded test clips.
std::string scratchDir();
// Runs lame on the PCM (as a WAV file); returns the encoded clip or an empty vector.
std::vector<std::uint8_t> lameEncode(const std::vector<std::int16_t>& pcm, int rate, int channels,
                                     const std::string& options, const std::string& name);
bool haveLame();

// The delay of encoder and decoder (0..maxDelay frames) that gives the least error over
// source frames [first, last).
int bestDelay(const std::vector<std::int16_t>& source, const std::vector<float>& decoded,
              int channels, int maxDelay, std::size_t first, std::size_t last);
// Signal-to-noise ratio in dB of decoded, delayed by delay frames, over source frames
// [first, last).
double snrAt(const std::vector<std::int16_t>& source, const std::vector<float>& decoded,
             int channels, int delay, std::size_t first, std::size_t last);
// Signal-to-noise ratio in dB over the whole source, with the delay found on an excerpt.
double snrDb(const std::vector<std::int16_t>& source, const std::vector<float>& decoded,
             int channels, int maxDelay, int* delayOut = nullptr);

}  // namespace slideshow::layer3test
