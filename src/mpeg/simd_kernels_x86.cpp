// The decoder's forms on x86-64: scalar, SSE (part of the x86-64 baseline) and AVX2 with FMA
// (where the processor has them, asked at run time).

#include "mpeg/simd_kernels.h"

#include "mpeg/layer3_hybrid.h"
#include "mpeg/layer3_imdct.h"
#include "mpeg/simd_x86_forms.h"

namespace slideshow {

namespace {

bool processorHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
}

// The SSE path writes with SSE only; the AVX2 path tries its stereo writer first.
bool writeAvx2(std::uint8_t* destination, const float* s0, const float* s1, int n,
               const OutputFormat& format) {
    return writeStereoAvx2(destination, s0, s1, n, format) ||
           writeSse(destination, s0, s1, n, format);
}

}  // namespace

bool simdPathAvailable(SimdPath path) {
    return path != SimdPath::Avx2 || processorHasAvx2();
}

const SimdKernels& simdKernels(SimdPath path) {
    // Indexed by SimdPath.
    static const SimdKernels kernels[3] = {
        {windowSamplesScalar,
         windowPairScalar,
         {transformScalarForms[0], transformScalarForms[1], transformScalarForms[2]},
         {transformPairScalarForms[0], transformPairScalarForms[1], transformPairScalarForms[2]},
         nullptr,
         nullptr,
         imdctSubbandsScalar,
         reduceAliasesScalar},
        {windowSamplesSse,
         windowPairSse,
         {transformSseForms[0], transformSseForms[1], transformSseForms[2]},
         {transformPairSseForms[0], transformPairSseForms[1], transformPairSseForms[2]},
         storeColumns16Sse,
         writeSse,
         imdctSubbandsSse,
         reduceAliasesVector},
        {windowSamplesAvx2,
         windowPairAvx2,
         {transformSseForms[0], transformSseForms[1], transformSseForms[2]},
         {transformPairAvxForms[0], transformPairAvxForms[1], transformPairAvxForms[2]},
         storeColumns16Sse,
         writeAvx2,
         imdctSubbandsAvx,
         reduceAliasesVector},
    };
    return kernels[static_cast<int>(path)];
}

}  // namespace slideshow
