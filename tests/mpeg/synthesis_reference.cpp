/*
 * Computes the synthesis filter in double precision, one time slot per call. The n subband values
 * become 2n cosine sums at the front of the history v, and 16 windowed terms picked from v make
 * each sample. Since v lasts between calls, slots must come in time order and each channel needs
 * its own object.
 */
#include "synthesis_reference.h"

#include <cmath>

#include "mpeg/synthesis_tables.h"

namespace slideshow::test {

ReferenceSynthesis::ReferenceSynthesis(int subbands)
    : n(subbands), v(static_cast<std::size_t>(32 * subbands), 0.0),
      window(static_cast<std::size_t>(16 * subbands)) {
    for (int i = 0; i < 16 * n; ++i) {
        // Fewer subbands take every 32/n-th window value: with n = 8, i = 9 reads m = 36.
        const int m = i * 32 / n;
        const double sign = ((m / 64) % 2 == 0) ? 1.0 : -1.0;
        window[static_cast<std::size_t>(i)] = sign * synthesisWindowValue(m);
    }
}

void ReferenceSynthesis::run(const float* subbandValues, double* samples) {
    const double pi = 3.14159265358979323846;
    // Runs downwards so that each value is moved before it is overwritten.
    for (int i = 32 * n - 1; i >= 2 * n; --i) {
        v[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i - 2 * n)];
    }
    for (int i = 0; i < 2 * n; ++i) {
        double sum = 0;
        for (int k = 0; k < n; ++k) {
            sum += std::cos((n / 2 + i) * (2 * k + 1) * pi / (2 * n)) * subbandValues[k];
        }
        v[static_cast<std::size_t>(i)] = sum;
    }
    std::vector<double> u(static_cast<std::size_t>(16 * n));
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < n; ++j) {
            u[static_cast<std::size_t>(2 * n * i + j)] = v[static_cast<std::size_t>(4 * n * i + j)];
            u[static_cast<std::size_t>(2 * n * i + n + j)] =
                v[static_cast<std::size_t>(4 * n * i + 3 * n + j)];
        }
    }
    for (int j = 0; j < n; ++j) {
        double sum = 0;
        for (int i = 0; i < 16; ++i) {
            const auto index = static_cast<std::size_t>(j + n * i);
            sum += u[index] * window[index];
        }
        samples[j] = sum;
    }
}

}  // namespace slideshow::test
