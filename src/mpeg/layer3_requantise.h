#pragma once
// Requantisation and joint-stereo processing of one Layer III granule.

#include "mpeg/layer3_state.h"

namespace slideshow {

// Multiplies the 576 lines (sign x |value|^(4/3)) by their gains from the global gain, the
// scale factors, pretab, scalefac_scale and the subblock gains.
void requantiseLayer3Lines(const Layer3GranuleInfo& info, float* lines, const int* scaleFactors,
                           int bandRow, int versionShift);

struct JointStereoParams {
    int modeExtension;
    int versionShift;
    int bandRow;
    int downsampleShift;
};

// The entry of Layer3State::intensityPositions for a line that is not intensity-coded.
inline constexpr int layer3NoIntensity = -1;

// Mid/side and intensity stereo on lines[0] (left or mid) and lines[1] (right or side).
void processLayer3JointStereo(Layer3State& state, const Layer3GranuleInfo& rightInfo,
                              float (*lines)[576], const int* rightScaleFactors,
                              const JointStereoParams& params);

}  // namespace slideshow
