#pragma once
// The synthesis subband filter written plainly, as the standard describes it, generalised to
// n = 32, 16 or 8 subbands: the reference the fast filterbank is checked against.

#include <vector>

namespace slideshow::test {

class ReferenceSynthesis {
public:
    explicit ReferenceSynthesis(int subbands);
    // One time slot: n subband values in, n PCM samples out (16-bit scale).
    void run(const float* subbandValues, double* samples);

private:
    int n;
    std::vector<double> v;
    std::vector<double> window;
};

}  // namespace slideshow::test
