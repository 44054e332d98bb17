#pragma once
// The window sums of the synthesis filterbank: from the 16 ring columns of one half-buffer
// (each holding, for every output sample j, the value that sample reads) and the taps of one
// ring position, the n samples of one time slot: out[j] = sum over i of
// taps[i][j] x ring[i][j]. Vectors run over j. One form per vector path; the scalar and SSE
// forms add in the same order and give the same floats, the AVX2 form fuses its multiply-adds.

namespace slideshow {

// n: 8, 16 or 32.
using WindowFunction = void (*)(const float (*taps)[32], const float (*ring)[32], int n,
                                float* out);
// Both channels with the same taps, each tap vector loaded once; the same sums as two calls.
using WindowPairFunction = void (*)(const float (*taps)[32], const float (*ring0)[32],
                                    const float (*ring1)[32], int n, float* out0, float* out1);

// The scalar forms; the vector ones are in simd_x86_forms.h, chosen by simd_kernels.h.
void windowSamplesScalar(const float (*taps)[32], const float (*ring)[32], int n, float* out);
void windowPairScalar(const float (*taps)[32], const float (*ring0)[32],
                      const float (*ring1)[32], int n, float* out0, float* out1);

}  // namespace slideshow
