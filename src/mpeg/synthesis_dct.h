#pragma once
// The fast cosine transform of the synthesis filterbank, one routine per size n = 32, 16, 8.
//
// For n inputs S each routine computes X[m] = sum_k cos(m (2k + 1) pi / 2n) S[k], m < n, with
// every intermediate value a float, for four time slots at once: in and out are four rows of
// 32 floats (the first n of each used), the layout of consecutive slots in a block. The
// filterbank stores X[M - r] (r = 0..M) and X[M + r] (r < M), M = n / 2, in its ring. Needs
// the cosine factors of initSynthesisTables.

namespace slideshow {

void cosineTransformFour32(const float* in, float* out);
void cosineTransformFour16(const float* in, float* out);
void cosineTransformFour8(const float* in, float* out);

}  // namespace slideshow
