#pragma once
// The fast cosine transform of the synthesis filterbank, one routine per size.
//
// For n inputs S and M = n / 2 each routine computes X[m] = sum_k cos(m (2k + 1) pi / 2n) S[k]
// and stores it in the two rows the window reads: a[16 r] = X[M - r] for r = 0..M and
// b[16 r] = X[M + r] for r = 0..M - 1. Every intermediate value is a float. Needs the
// cosine factors of initSynthesisTables.

namespace slideshow {

void synthesisTransform32(const float* in, float* a, float* b);
void synthesisTransform16(const float* in, float* a, float* b);
void synthesisTransform8(const float* in, float* a, float* b);

// The plain transform X[0..n-1] of four time slots at once: in and out are four rows of 32
// floats (the first n of each used), the layout of consecutive slots in a block.
void cosineTransformFour32(const float* in, float* out);
void cosineTransformFour16(const float* in, float* out);
void cosineTransformFour8(const float* in, float* out);

}  // namespace slideshow
