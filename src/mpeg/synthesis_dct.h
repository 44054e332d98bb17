#pragma once
// The fast cosine transform of the synthesis filterbank, for n = 32, 16, 8 inputs.
//
// Each form computes X[m] = sum_k cos(m (2k + 1) pi / 2n) S[k], m < n, with every
// intermediate value a float, for four time slots at once: in and out are four rows of 32
// floats (the first n of each used), the layout of consecutive slots in a block. The pair
// form does the four slots of both channels in one pass. Every path performs the same float
// operations per slot, so all give the same values. The filterbank stores X[M - r]
// (r = 0..M) and X[M + r] (r < M), M = n / 2, in its ring. Needs initSynthesisTables.

namespace slideshow {

using TransformFunction = void (*)(const float* in, float* out);
using TransformPairFunction = void (*)(const float* in0, const float* in1, float* out0,
                                       float* out1);

// The scalar forms, indexed by downsampleShift (n = 32 >> downsampleShift); the vector ones
// are in simd_x86_forms.h, chosen by simd_kernels.h.
extern const TransformFunction transformScalarForms[3];
extern const TransformPairFunction transformPairScalarForms[3];

}  // namespace slideshow
