// The synthesis filterbank: the fast transform of four slots at a time into a ring of two
// half-buffers per channel, the window sums, and the PCM output.

#include "mpeg/synthesis.h"

#include <cstring>

#include "mpeg/simd_kernels.h"
#include "mpeg/synthesis_dct.h"
#include "mpeg/synthesis_tables.h"
#include "mpeg/synthesis_window.h"

namespace slideshow {

namespace {

// Column (a + 1) & 14 of half a & 1 takes X[M - r] as row r <= M, column a | 1 of the other
// half X[M + r] as row r < M (its row M stays zero); sample j reads row j for j <= M and row
// 2M - j above. Fixed sizes, so that the compiler turns the copies into vector shuffles.
template <int M>
inline void storeColumns(const float* x, float* even, float* odd) {
    for (int j = 0; j <= M; ++j) even[j] = x[M - j];
    for (int j = M + 1; j < 2 * M; ++j) even[j] = x[j - M];
    for (int j = 0; j < M; ++j) odd[j] = x[M + j];
    odd[M] = 0.0f;
    for (int j = M + 1; j < 2 * M; ++j) odd[j] = x[3 * M - j];
}


}  // namespace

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
    const SimdKernels& kernels = simdKernels(path);
    const TransformFunction transform = kernels.transform[shift];
    const TransformPairFunction transformPair = kernels.transformPair[shift];
    const WindowFunction window = kernels.window;
    const WindowPairFunction windowPair = kernels.windowPair;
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
                float* even = state.ring[c][a & 1][(a + 1) & 14];
                float* odd = state.ring[c][(a - 1) & 1][a | 1];
                if (m == 16) {
                    if (kernels.storeColumns16 != nullptr) {
                        kernels.storeColumns16(x, even, odd);
                    } else {
                        storeColumns<16>(x, even, odd);
                    }
                } else if (m == 8) {
                    storeColumns<8>(x, even, odd);
                } else {
                    storeColumns<4>(x, even, odd);
                }
            }
            state.offset = (a - 1) & 15;
            if (destination == nullptr) continue;
            const float(*taps)[32] = synthTaps[shift][(a | 1) >> 1];
            const int half = (a - 1) & 1;
            if (channels == 2) {
                windowPair(taps, state.ring[0][half], state.ring[1][half], n, samples[0],
                           samples[1]);
            } else {
                window(taps, state.ring[0][half], n, samples[0]);
            }
            writePcm(destination, samples[0], samples[1], n, format.output, path);
            destination += slotBytes;
        }
    }
}

}  // namespace slideshow
