/*
 * Chooses the vector path for the decoder's hot loops. A path forced through the process-wide
 * atomic wins; otherwise each query takes the widest available one. Forcing checks availability
 * before storing, so an unavailable path is never stored.
 */
#include "mpeg/simd_path.h"

#include <atomic>

namespace slideshow {

namespace {

// -1: not forced.
std::atomic<int> forcedPath{-1};

}  // namespace

SimdPath bestSimdPath() {
    if (simdPathAvailable(SimdPath::Avx2)) return SimdPath::Avx2;
    if (simdPathAvailable(SimdPath::Sse)) return SimdPath::Sse;
    return SimdPath::Scalar;
}

SimdPath simdPath() {
    // Relaxed order is enough, as no other data is published with this value.
    const int forced = forcedPath.load(std::memory_order_relaxed);
    return forced < 0 ? bestSimdPath() : static_cast<SimdPath>(forced);
}

bool forceSimdPath(SimdPath path) {
    if (!simdPathAvailable(path)) return false;
    forcedPath.store(static_cast<int>(path), std::memory_order_relaxed);
    return true;
}

void resetSimdPath() { forcedPath.store(-1, std::memory_order_relaxed); }

const char* simdPathName(SimdPath path) {
    switch (path) {
    case SimdPath::Scalar: return "scalar";
    case SimdPath::Sse: return "sse";
    case SimdPath::Avx2: return "avx2";
    }
    return "scalar";
}

bool parseSimdPath(std::string_view name, SimdPath& path) {
    // Matching is exact, including case, and path stays unchanged on failure.
    for (SimdPath p : {SimdPath::Scalar, SimdPath::Sse, SimdPath::Avx2}) {
        if (name == simdPathName(p)) {
            path = p;
            return true;
        }
    }
    return false;
}

}  // namespace slideshow
