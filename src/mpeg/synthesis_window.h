#pragma once
// The window sums of the synthesis filterbank: from 16 ring values per row and the taps of
// one ring position, the N = 2m output samples of one time slot (samples 0..m use ring rows
// 0..m, samples m+1..2m-1 rows m-1 down to 1). One form per vector path; the scalar and SSE
// forms add in the same order and give the same floats, the AVX2 form fuses its multiply-adds.

#include "mpeg/simd_path.h"

namespace slideshow {

using WindowFunction = void (*)(const float (*taps)[16], const float* ring, int m, float* out);
// Both channels with the same taps, each tap vector loaded once; the same sums as two calls.
using WindowPairFunction = void (*)(const float (*taps)[16], const float* ring0,
                                    const float* ring1, int m, float* out0, float* out1);

void windowSamplesScalar(const float (*taps)[16], const float* ring, int m, float* out);
#if defined(SLIDESHOW_X86_SIMD)
void windowSamplesSse(const float (*taps)[16], const float* ring, int m, float* out);
void windowSamplesAvx2(const float (*taps)[16], const float* ring, int m, float* out);
#endif

// The forms of path (the scalar ones where path is not compiled).
WindowFunction windowFunction(SimdPath path);
WindowPairFunction windowPairFunction(SimdPath path);

}  // namespace slideshow
