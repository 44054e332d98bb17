/*
 * Fills the constant tables of the filterbank and exposes them read-only. A cosine series gives
 * the window, whose signed values form the full-rate table; the half and quarter tables take rows
 * from it, and the taps are arranged from all three, so these steps must keep their order. The
 * arrays hold zeros until initSynthesisTables has run.
 */
#include "mpeg/synthesis_tables.h"

#include <cmath>
#include <mutex>

namespace slideshow {

namespace {

float windowStore[1024];
float windowHalfStore[512];
float windowQuarterStore[256];
float cosineStore[32];
float tapStore[3][8][32][16];

}  // namespace

const float (&synthWindow)[1024] = windowStore;
const float (&synthWindowHalf)[512] = windowHalfStore;
const float (&synthWindowQuarter)[256] = windowQuarterStore;
const float (&dctCosTable)[32] = cosineStore;
const float (&synthTaps)[3][8][32][16] = tapStore;

namespace {

// The eight terms of the cosine series that gives the prototype window.
const float windowCoefficients[8] = {
    0.5f,
    static_cast<float>(-std::sqrt(0.9999277960573325)),
    static_cast<float>(std::sqrt(0.9924951124314516)),
    static_cast<float>(-std::sqrt(0.8832327678591261)),
    static_cast<float>(std::sqrt(0.5)),
    -0.341712207f,
    0.0866307542f,
    -0.00849729031f,
};

constexpr double windowAngleStep = 0.01227184630308513;  // pi / 256
constexpr double windowScale = 8192.0;

}  // namespace

// The series is even with period 512, so w(512 - m) = w(m). At m = 0 the terms cancel to about 0;
// at m = 256 they all add, to about 37519.
double synthesisWindowValue(int m) {
    double sum = 0.0;
    for (int k = 0; k < 8; ++k) {
        sum += std::cos(k * m * windowAngleStep) * windowCoefficients[k] * windowScale;
    }
    return sum;
}

namespace {

void computeTables() {
    // These local pointers hide the const references of the same names, so the tables can be
    // written here.
    float* synthWindow = windowStore;
    float* synthWindowHalf = windowHalfStore;
    float* synthWindowQuarter = windowQuarterStore;
    float* dctCosTable = cosineStore;
    for (int i = 0; i < 1024; ++i) {
        // Modulo 512 this is 32 * column + row: i = 35 (row 1, column 3) gives 1121, which is
        // position 97. Columns 16..31 thus repeat 0..15, and 16 taps can be read from any start up
        // to 16 without wrapping.
        const int m = 32 * i + i / 32;
        const float w = static_cast<float>(synthesisWindowValue(m));
        // The sign pattern gives the standard's polarity: with the transform used here the
        // window of the standard's procedure is D[n] = (-1)^(n / 64) w(n).
        synthWindow[i] = (i & 2) != 0 ? w : -w;
    }
    for (int r = 0; r < 16; ++r) {
        for (int j = 0; j < 32; ++j) {
            synthWindowHalf[32 * r + j] = synthWindow[64 * r + j];
        }
    }
    for (int r = 0; r < 8; ++r) {
        for (int j = 0; j < 32; ++j) {
            synthWindowQuarter[32 * r + j] = synthWindow[128 * r + j];
        }
    }
    const float* windows[3] = {synthWindow, synthWindowHalf, synthWindowQuarter};
    for (int shift = 0; shift < 3; ++shift) {
        const int m = 16 >> shift;
        for (int v = 0; v < 8; ++v) {
            const int odd = 2 * v + 1;  // a | 1
            const float* w0 = windows[shift] + 16 - odd;
            const float* w1 = windows[shift] + odd;
            for (int j = 0; j < 2 * m; ++j) {
                float* taps = tapStore[shift][v][j];
                for (int i = 0; i < 16; ++i) {
                    if (j <= m) {
                        taps[i] = (i & 1) ? -w0[32 * j + i] : w0[32 * j + i];
                    } else {
                        // Samples past m reuse row 2m - j backwards, relying on the window's
                        // symmetry: at full rate, sample 20 reads row 12.
                        taps[i] = -w1[32 * (2 * m - j) + 15 - i];
                    }
                }
            }
        }
    }

    const double pi = 3.14159265358979323846;
    dctCosTable[0] = 0.0f;
    for (int n = 1; n <= 16; n *= 2) {
        for (int t = 0; t < n; ++t) {
            // The angle stays below pi / 2, so the divisor is never zero. dct<32> reads entries
            // 16..31.
            dctCosTable[n + t] = static_cast<float>(1.0 / (2.0 * std::cos((2 * t + 1) * pi / (4 * n))));
        }
    }
}

}  // namespace

void initSynthesisTables() {
    static std::once_flag once;
    // Concurrent first callers wait here until the tables are complete.
    std::call_once(once, computeTables);
}

}  // namespace slideshow
