// The decoder's forms where no vector forms are built (32-bit x86, WebAssembly, other
// processors): every path is the scalar one.

#include "mpeg/simd_kernels.h"

#include "mpeg/layer3_hybrid.h"
#include "mpeg/layer3_imdct.h"

namespace slideshow {

bool simdPathAvailable(SimdPath path) { return path == SimdPath::Scalar; }

const SimdKernels& simdKernels(SimdPath) {
    static const SimdKernels scalar = {
        windowSamplesScalar,
        windowPairScalar,
        {transformScalarForms[0], transformScalarForms[1], transformScalarForms[2]},
        {transformPairScalarForms[0], transformPairScalarForms[1], transformPairScalarForms[2]},
        nullptr,
        nullptr,
        imdctSubbandsScalar,
        reduceAliasesScalar,
    };
    return scalar;
}

}  // namespace slideshow
