// The synthesis filterbank: the fast transform of four slots at a time into a ring of two
// half-buffers per channel, the window sums, and the PCM output.

#include "mpeg/synthesis.h"

#include <cstring>

#include "mpeg/synthesis_dct.h"
#include "mpeg/synthesis_tables.h"
#include "mpeg/synthesis_window.h"

#if defined(SLIDESHOW_X86_SIMD)
#include <xmmintrin.h>
#endif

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

#if defined(SLIDESHOW_X86_SIMD)
// storeColumns<16> in 128-bit moves: runs of four, reversed where the order runs down. The
// last run of each part starts early, so that no store leaves its column; the entries it
// writes twice get the same value.
inline __m128 reversed(const float* at) {
    return _mm_shuffle_ps(_mm_loadu_ps(at), _mm_loadu_ps(at), _MM_SHUFFLE(0, 1, 2, 3));
}
void storeColumns16Sse(const float* x, float* even, float* odd) {
    for (int j = 0; j < 16; j += 4) _mm_storeu_ps(even + j, reversed(x + 13 - j));
    even[16] = x[0];
    for (int j = 17; j < 29; j += 4) _mm_storeu_ps(even + j, _mm_loadu_ps(x + j - 16));
    _mm_storeu_ps(even + 28, _mm_loadu_ps(x + 12));
    for (int j = 0; j < 16; j += 4) _mm_storeu_ps(odd + j, _mm_loadu_ps(x + 16 + j));
    odd[16] = 0.0f;
    for (int j = 17; j < 29; j += 4) _mm_storeu_ps(odd + j, reversed(x + 45 - j));
    _mm_storeu_ps(odd + 28, reversed(x + 17));
}
#endif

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
                float* even = state.ring[c][a & 1][(a + 1) & 14];
                float* odd = state.ring[c][(a - 1) & 1][a | 1];
                if (m == 16) {
#if defined(SLIDESHOW_X86_SIMD)
                    if (path != SimdPath::Scalar) {
                        storeColumns16Sse(x, even, odd);
                        continue;
                    }
#endif
                    storeColumns<16>(x, even, odd);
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
