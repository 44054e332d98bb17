#pragma once
// Which vector instructions the decoder's hot loops use: the plain scalar form, 128-bit SSE,
// or 256-bit AVX2 with fused multiply-adds. On x86-64 all three are compiled and the best the
// processor has is chosen at run time; elsewhere only the scalar form exists (the build picks
// the file that says which: simd_kernels_x86.cpp or simd_kernels_scalar.cpp). Tests and
// `mpadec --simd` can force a path.

#include <string_view>

namespace slideshow {

enum class SimdPath {
    Scalar,  // plain C++, every build
    Sse,     // 128-bit vectors (x86-64)
    Avx2,    // 256-bit vectors and FMA, where the processor has them (x86-64)
};

// The best path the processor and this build have.
SimdPath bestSimdPath();
// Whether this build and processor can run path (in the build's simd_kernels file).
bool simdPathAvailable(SimdPath path);
// The path in use: the best one unless forced.
SimdPath simdPath();
// Forces path for every decoder from now on; false (and no change) when it is unavailable.
bool forceSimdPath(SimdPath path);
// Back to the best path.
void resetSimdPath();

const char* simdPathName(SimdPath path);  // "scalar", "sse", "avx2"
bool parseSimdPath(std::string_view name, SimdPath& path);

}  // namespace slideshow
