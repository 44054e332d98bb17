// Checks that a recording of the sound device holds, as one unbroken run, the PCM that the
// player's own decoding chain makes of a clip: the 16-bit samples the player hands to the
// device, exactly. Both builds do their float arithmetic in SSE2; the 32-bit build has only the
// scalar filterbank, which gives the same samples as the SSE one, so the check uses that path.
// Usage: played-pcm-check CLIP RECORDING
// Exit status 0 when the recording holds the clip's PCM, 1 when not, 2 on bad input.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "mpeg/simd_path.h"
#include "sound/clip_source.h"
#include "support/test_files.h"

namespace {

std::optional<std::size_t> findPcm(const std::vector<std::uint8_t>& recording,
                                   const std::vector<std::uint8_t>& pcm) {
    const std::size_t bytes = pcm.size() & ~std::size_t{1};
    for (std::size_t offset = 0; offset + bytes <= recording.size(); offset += 2) {
        if (std::equal(pcm.begin(), pcm.begin() + static_cast<std::ptrdiff_t>(bytes),
                       recording.begin() + static_cast<std::ptrdiff_t>(offset))) {
            return offset;
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: played-pcm-check CLIP RECORDING\n", stderr);
        return 2;
    }
    const auto clipFile = slideshow::test::readFileIfPresent(argv[1]);
    const auto recordingFile = slideshow::test::readFileIfPresent(argv[2]);
    if (!clipFile || !recordingFile) {
        std::fprintf(stderr, "played-pcm-check: cannot read %s\n", clipFile ? argv[2] : argv[1]);
        return 2;
    }
    const std::vector<std::uint8_t>& clip = *clipFile;
    const std::vector<std::uint8_t>& recording = *recordingFile;

    slideshow::forceSimdPath(slideshow::SimdPath::Scalar);
    // The player's reads: device buffers until the chain runs dry.
    slideshow::ClipSource source;
    std::int32_t length = 0;
    const auto format =
        source.openClip(clip.data(), static_cast<std::int32_t>(clip.size()), length);
    if (!format) {
        std::fprintf(stderr, "played-pcm-check: the decoder refuses %s\n", argv[1]);
        return 2;
    }
    std::vector<std::uint8_t> pcm;
    constexpr int bufferBytes = 65536;
    std::vector<std::uint8_t> buffer(bufferBytes);
    for (int got = 0; (got = source.readPcm(buffer.data(), bufferBytes)) > 0;) {
        pcm.insert(pcm.end(), buffer.begin(), buffer.begin() + got);
    }
    std::printf("clip: %u Hz, %u channel(s), %zu PCM bytes; recording: %zu bytes\n",
                static_cast<unsigned>(format->samplesPerSec),
                static_cast<unsigned>(format->channels), pcm.size(), recording.size());
    if (pcm.empty()) {
        std::fputs("played-pcm-check: the clip decodes to nothing\n", stderr);
        return 2;
    }
    const std::optional<std::size_t> offset = findPcm(recording, pcm);
    if (!offset) {        // Kept beside the recording, to compare the two.
        const std::string expectedPath = std::string(argv[2]) + ".expected";
        slideshow::test::writeFile(expectedPath, pcm);
        std::fprintf(stderr,
                     "played-pcm-check: the recording does not hold the clip's PCM (see %s)\n",
                     expectedPath.c_str());
        return 1;
    }
    std::printf("found at byte %zu of the recording\n", *offset);
    return 0;
}
