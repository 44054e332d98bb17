// The synthesis filterbank: the fast transform of four slots at a time into a ring of two
// half-buffers per channel, the window sums, and the PCM output.

#include "mpeg/synthesis.h"

#include <cstring>

#include "mpeg/synthesis_dct.h"
#include "mpeg/synthesis_tables.h"
#include "mpeg/synthesis_window.h"

namespace slideshow {

void resetSynthesisState(SynthesisState& state) {
    state.offset = 0;
    std::memset(state.ring, 0, sizeof state.ring);
}

void synthesiseBlock(SynthesisState& state, const SynthesisFormat& format,
                     const float (*subbandSamples)[36][32], std::uint8_t* destination,
                     SimdPath path) {
    const int shift = format.downsampleShift;
    const int n = 32 >> shift;
    const int m = n / 2;
    const int channels = format.channels;
    const TransformFunction transform = transformFunction(shift, path);
    const TransformPairFunction transformPair = transformPairFunction(shift, path);
    const WindowFunction window = windowFunction(path);
    const WindowPairFunction windowPair = windowPairFunction(path);
    const int slotBytes = n * format.output.channels * format.output.bytesPerSample;
    // The transforms of four slots are computed together (both channels in one pass); each
    // slot's values then go into the ring, in order, just before that slot's window sums.
    alignas(32) float transformed[2][4][32];
    alignas(32) float samples[2][32];
    for (int t0 = 0; t0 < 36; t0 += 4) {
        if (channels == 2) {
            transformPair(subbandSamples[0][t0], subbandSamples[1][t0], transformed[0][0],
                          transformed[1][0]);
        } else {
            transform(subbandSamples[0][t0], transformed[0][0]);
        }
        for (int q = 0; q < 4; ++q) {
            const int a = state.offset;
            for (int c = 0; c < channels; ++c) {
                const float* x = transformed[c][q];
                float* rowsA = state.ring[c][a & 1] + ((a + 1) & 14);
                float* rowsB = state.ring[c][(a - 1) & 1] + (a | 1);
                for (int r = 0; r <= m; ++r) rowsA[16 * r] = x[m - r];
                for (int r = 0; r < m; ++r) rowsB[16 * r] = x[m + r];
            }
            state.offset = (a - 1) & 15;
            if (destination == nullptr) continue;
            const float(*taps)[16] = synthTaps[shift][(a | 1) >> 1];
            const int half = (a - 1) & 1;
            if (channels == 2) {
                windowPair(taps, state.ring[0][half], state.ring[1][half], m, samples[0],
                           samples[1]);
            } else {
                window(taps, state.ring[0][half], m, samples[0]);
            }
            writePcm(destination, samples[0], samples[1], n, format.output, path);
            destination += slotBytes;
        }
    }
}

}  // namespace slideshow
