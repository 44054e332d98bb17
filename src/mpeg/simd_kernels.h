#pragma once
// The one choice of vector forms: for each path, the forms of the decoder's hot loops. The
// build compiles one of two files that define it: simd_kernels_x86.cpp on x86-64 (scalar,
// SSE and AVX2), simd_kernels_scalar.cpp elsewhere (the scalar forms for every path).

#include <cstdint>

#include "mpeg/simd_path.h"
#include "mpeg/synthesis_dct.h"
#include "mpeg/synthesis_output.h"
#include "mpeg/synthesis_window.h"

namespace slideshow {

// Writes the PCM of one slot in the layouts it handles; false leaves the slot to the scalar
// writer.
using PcmWriter = bool (*)(std::uint8_t* destination, const float* s0, const float* s1, int n,
                           const OutputFormat& format);
using ImdctFunction = void (*)(const float* lines, float* overlap, float (*out)[32],
                               int subbands, int longSubbands, int blockType);

struct SimdKernels {
    WindowFunction window;
    WindowPairFunction windowPair;
    TransformFunction transform[3];  // by downsampleShift
    TransformPairFunction transformPair[3];
    void (*storeColumns16)(const float* x, float* even, float* odd);  // null: the scalar copy
    PcmWriter writePcm;                                               // null: the scalar writer
    ImdctFunction imdct;
    void (*reduceAliases)(float* lines, int subbands);
};

// The forms of path (which must be available: simdPathAvailable).
const SimdKernels& simdKernels(SimdPath path);

}  // namespace slideshow
