/*
 * Turns test clips into float samples and measures how far they lie from a reference or from the
 * PCM they were encoded from. A typical path writes PCM to a scratch WAV, runs lame on it, decodes
 * the clip block by block, searches for the delay that best lines the result up with the source,
 * and takes the signal-to-noise ratio there. Positions in the delay and ratio code count frames,
 * one sample per channel, while sample vectors are interleaved, so a frame number is multiplied by
 * the channel count before indexing.
 */
#include "layer3_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>

#include "mpeg/mpeg_audio_decoder.h"
#include "stream/memory_stream.h"
#include "support/scratch_directory.h"
#include "support/wave_file.h"

namespace slideshow::layer3test {

// Joins byte pairs low byte first, whatever the host's byte order: FE FF gives 65534, which the
// cast turns into -2. An odd last byte is dropped by the halving.
std::vector<std::int16_t> readPcm16(const std::string& path) {
    const std::vector<std::uint8_t> bytes = readFile(path);
    std::vector<std::int16_t> pcm(bytes.size() / 2);
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return pcm;
}

Decoded decodeClip(const std::vector<std::uint8_t>& clip, int downsample, int channels,
                   const float* lineGains) {
    Decoded result;
    MemoryStream input;
    input.open(clip.data(), static_cast<int>(clip.size()));
    MpegAudioDecoder decoder;
    int stereo = 0;
    // A refused open returns with opened still false and no samples, so callers test opened first.
    if (decoder.openDecoder(input, result.sampleRate, stereo, 0, downsample, channels) != 0)
        return result;
    result.opened = true;
    if (lineGains != nullptr) decoder.control(CtlSetLineGains, const_cast<float*>(lineGains), 0);
    result.channels = stereo ? 2 : 1;
    // Downsampling halves the block per step: at downsample 1 a stereo block holds 576 * 2 = 1152
    // floats, or 4608 bytes.
    result.blockSamples = (1152 >> downsample) * result.channels;
    std::vector<float> block(static_cast<std::size_t>(result.blockSamples));
    const int bytes = result.blockSamples * 4;
    for (;;) {
        const int got = decoder.read(block.data(), bytes);
        result.samples.insert(result.samples.end(), block.begin(), block.begin() + got / 4);
        // A short read marks the end. A clip that fills its last block exactly ends on a further
        // read that adds nothing.
        if (got < bytes) break;
    }
    return result;
}

Difference compareWithReference(const Decoded& decoded, const std::vector<std::int16_t>& ref,
                                std::size_t decodedOffset, std::size_t limit) {
    const std::size_t tail = static_cast<std::size_t>(decoded.blockSamples) + decodedOffset;
    // Guards the unsigned subtraction: output no longer than the tail gives 0 here instead of
    // wrapping to a huge count.
    const std::size_t usable = decoded.samples.size() > tail ? decoded.samples.size() - tail : 0;
    const std::size_t compared = std::min({usable, ref.size(), limit});
    // subspan needs a start within the vector, so the offset is held to its size even when nothing
    // is left to compare.
    const std::size_t start = std::min(decodedOffset, decoded.samples.size());
    return test::compareWithReference(std::span(decoded.samples).subspan(start, compared),
                                      std::span(ref).first(compared));
}

std::vector<FrameInfo> walkLayer3Frames(const std::vector<std::uint8_t>& clip) {
    static const int mpeg1[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                  112, 128, 160, 192, 224, 256, 320, 0};
    static const int mpeg2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static const int rates[4] = {44100, 48000, 32000, 0};
    // Indexed by the two version bits: 3 gives shift 0, 2 gives 1, 0 gives 2, and the reserved
    // value 1 gives 3, which ends the walk.
    static const int versionShifts[4] = {2, 3, 1, 0};
    std::vector<FrameInfo> frames;
    std::size_t at = 0;
    while (at + 4 <= clip.size() && clip[at] == 0xFF && (clip[at + 1] & 0xE0) == 0xE0) {
        const int versionShift = versionShifts[(clip[at + 1] >> 3) & 3];
        const int index = clip[at + 2] >> 4;
        int bitrate = mpeg2[index];
        if (versionShift == 0) bitrate = mpeg1[index];
        const int rate = rates[(clip[at + 2] >> 2) & 3] >> (versionShift & 3);
        if (versionShift == 3 || bitrate == 0 || rate == 0) break;
        frames.push_back({at, clip[at + 3] >> 6, versionShift});
        // 128 kbit/s at 44100 Hz gives 18432000 / 44100 = 417 bytes, or 418 with the padding bit.
        // The lower rates use 72, as their frames carry half the samples.
        at += static_cast<std::size_t>(bitrate * 1000 * (versionShift == 0 ? 144 : 72) / rate +
                                       ((clip[at + 2] >> 1) & 1));
    }
    return frames;
}

std::string scratchDir() { return test::scratchDirectory().string(); }

bool haveLame() { return std::system("lame --version > /dev/null 2>&1") == 0; }

std::vector<std::uint8_t> lameEncode(const std::vector<std::int16_t>& pcm, int rate, int channels,
                                     const std::string& options, const std::string& name) {
    const std::string dir = scratchDir();
    const std::string wav = dir + "/" + name + ".wav";
    const std::string mp3 = dir + "/" + name + ".mp3";
    if (!test::writeFile(wav, test::wavFile(pcm, rate, channels))) return {};
    // The options stand outside the quotes so that the shell splits them into separate arguments;
    // the paths are quoted and stay whole.
    const std::string command = "lame --quiet" + std::string(channels == 1 ? " -m m " : " ") +
                                options + " '" + wav + "' '" + mp3 + "'";
    if (std::system(command.c_str()) != 0) return {};
    std::vector<std::uint8_t> clip = readFile(mp3);
    std::filesystem::remove(wav);
    std::filesystem::remove(mp3);
    return clip;
}

namespace {

// Noise and signal energy of decoded against source with the given delay, over source frames
// [first, last).
void errorEnergy(const std::vector<std::int16_t>& source, const std::vector<float>& decoded,
                 int channels, int delay, std::size_t first, std::size_t last, double& signal,
                 double& noise) {
    signal = noise = 0.0;
    const std::size_t decodedFrames = decoded.size() / channels;
    // The bound covers decoded alone, so the caller keeps last within the source's frames.
    for (std::size_t f = first; f < last && f + delay < decodedFrames; ++f)
        for (int c = 0; c < channels; ++c) {
            const double s = source[f * channels + c];
            const double e = decoded[(f + delay) * channels + c] - s;
            signal += s * s;
            noise += e * e;
        }
}

}  // namespace

// Tries each delay in turn and keeps the least noise; on a tie the smaller delay stays. Keep last
// + maxDelay within decoded, so that each delay is judged over the same number of frames.
int bestDelay(const std::vector<std::int16_t>& source, const std::vector<float>& decoded,
              int channels, int maxDelay, std::size_t first, std::size_t last) {
    double best = -1.0;
    int bestAt = 0;
    for (int delay = 0; delay <= maxDelay; ++delay) {
        double signal, noise;
        errorEnergy(source, decoded, channels, delay, first, last, signal, noise);
        if (best < 0.0 || noise < best) {
            best = noise;
            bestAt = delay;
        }
    }
    return bestAt;
}

double snrAt(const std::vector<std::int16_t>& source, const std::vector<float>& decoded,
             int channels, int delay, std::size_t first, std::size_t last) {
    double signal, noise;
    errorEnergy(source, decoded, channels, delay, first, std::min(last, source.size() / channels),
                signal, noise);
    // An exact match has no noise to divide by, so it reports a fixed 200 dB. Otherwise a signal
    // energy 100 times the noise gives 20 dB.
    if (noise <= 0.0) return 200.0;
    return 10.0 * std::log10(signal / noise);
}

double snrDb(const std::vector<std::int16_t>& source, const std::vector<float>& decoded,
             int channels, int maxDelay, int* delayOut) {
    // The delay is found on an excerpt, then the ratio is taken over the whole clip.
    const std::size_t frames = source.size() / channels;
    // The excerpt starts a quarter of the way in and spans up to 4096 frames: for 44100 frames it
    // is 11025 to 15121. This keeps the search short, since each delay costs a full pass.
    const int delay = bestDelay(source, decoded, channels, maxDelay, frames / 4,
                                std::min(frames / 4 + 4096, frames));
    if (delayOut) *delayOut = delay;
    return snrAt(source, decoded, channels, delay, 0, frames);
}

}  // namespace slideshow::layer3test
