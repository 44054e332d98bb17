#include "mpeg/synthesis_window.h"

namespace slideshow {

// Per sample, four partial sums over the columns i = l, l + 4, l + 8, l + 12 added in pairs,
// then the four added in pairs: the order of the SSE form, lane by lane.
void windowSamplesScalar(const float (*taps)[32], const float (*ring)[32], int n, float* out) {
    for (int j = 0; j < n; ++j) {
        float lane[4];
        for (int l = 0; l < 4; ++l) {
            const float a = taps[l][j] * ring[l][j] + taps[l + 4][j] * ring[l + 4][j];
            const float b = taps[l + 8][j] * ring[l + 8][j] + taps[l + 12][j] * ring[l + 12][j];
            lane[l] = a + b;
        }
        out[j] = (lane[0] + lane[1]) + (lane[2] + lane[3]);
    }
}


void windowPairScalar(const float (*taps)[32], const float (*ring0)[32],
                      const float (*ring1)[32], int n, float* out0, float* out1) {
    windowSamplesScalar(taps, ring0, n, out0);
    windowSamplesScalar(taps, ring1, n, out1);
}

}  // namespace slideshow
