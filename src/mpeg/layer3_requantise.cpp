/*
 * Scales the lines of a granule by their band gains, then undoes the stereo coding of a channel
 * pair. Both steps work in place and expect short-block lines interleaved by window, so line i of
 * window w in band b sits at S[b] + w + 3i. The stereo step records in state.intensityPositions
 * which lines are intensity-coded, judged by the zero run at the top of the right channel, and
 * then rebuilds both channels from those marks. The marks must be complete before a line is
 * changed, because rebuilding writes into the zero lines that the search relies on.
 */
#include "mpeg/layer3_requantise.h"

#include <algorithm>

#include "mpeg/layer3_scale_factors.h"
#include "mpeg/layer3_tables.h"

namespace slideshow {

namespace {

inline void scaleRange(float* lines, int begin, int end, double factor) {
    for (int i = begin; i < end; ++i) lines[i] = static_cast<float>(lines[i] * factor);
}

// Begin already includes the window number, so a step of 3 stays within one window of the
// interleaved band.
inline void scaleWindow(float* lines, int begin, int end, double factor) {
    for (int i = begin; i < end; i += 3) lines[i] = static_cast<float>(lines[i] * factor);
}

}  // namespace

void requantiseLayer3Lines(const Layer3GranuleInfo& info, float* lines, const int* scaleFactors,
                           int bandRow, int versionShift) {
    const double gain = globalGainTable[info.globalGain & 255];
    const int* longBands = longBandTable[bandRow];
    const int* shortBands = shortBandTable[bandRow];
    // The defaults describe a pure long granule: 22 long bands, and a firstShort of 13 that leaves
    // no short band.
    int longCount = 22, firstShort = 13;
    if (info.blockType == 2) {
        longCount = info.mixedBlockFlag ? (versionShift == 0 ? 8 : 6) : 0;
        firstShort = info.mixedBlockFlag ? 3 : 0;
    }
    const int shift = info.scalefacScale ? 1 : 0;
    const int* sf = scaleFactors;
    for (int b = 0; b < longCount; ++b) {
        // The table holds 2^(-k/2), so scalefacScale doubles the exponent by doubling k. A factor
        // of 3 with pretab 1 gives k = 4 and gain 1/4, or k = 8 and gain 1/16 with the shift.
        const int k = (*sf++ + (info.preflag ? pretabTable[b] : 0)) << shift;
        scaleRange(lines, longBands[b], longBands[b + 1], gain * halfStepGainTable[k]);
    }
    if (firstShort > 12) return;
    float windowGain[3];
    for (int w = 0; w < 3; ++w)
        windowGain[w] = static_cast<float>(gain * halfStepGainTable[info.subblockGainIndex[w]]);
    // The scale factors lie band by band with the three windows side by side, so sf must advance
    // in this loop order. In a mixed block it continues right after the long factors.
    for (int b = firstShort; b < 13; ++b)
        for (int w = 0; w < 3; ++w) {
            const int k = *sf++ << shift;
            scaleWindow(lines, shortBands[b] + w, shortBands[b + 1],
                        double(halfStepGainTable[k]) * windowGain[w]);
        }
}

namespace {

inline void midSide(float* left, float* right, int k) {
    const double m = left[k], s = right[k];
    left[k] = static_cast<float>((m + s) * msScale);
    right[k] = static_cast<float>((m - s) * msScale);
}

// The position a scale factor gives: MPEG-1 reserves 7; MPEG-2/2.5 reserves, per scale
// factor, the largest value its bit length can hold.
inline int intensityPosition(const int* sf, const int* illegal, int index) {
    return sf[index] == illegal[index] ? layer3NoIntensity : sf[index];
}

// The top band (long band 21, short band 12) has no scale factor and keeps the position of
// the band below it. When it is the first intensity band, MPEG-1 leaves it uncoded and
// MPEG-2/2.5 codes it with position 0 (both channels at the full value).
inline int topBandPosition(int versionShift) { return versionShift == 0 ? layer3NoIntensity : 0; }

// Per scale factor of the right channel, the value that marks its band as not intensity-coded.
void illegalPositions(int* illegal, const Layer3GranuleInfo& rightInfo, int versionShift) {
    if (versionShift == 0) {
        std::fill(illegal, illegal + 39, 7);
        return;
    }
    const ScaleFactorLayout layout = scaleFactorLayout(rightInfo, versionShift);
    const int kind = rightInfo.blockType != 2 ? 0 : (rightInfo.mixedBlockFlag ? 2 : 1);
    const int* groups = scaleFactorPartitions[layout.partitionRow][kind];
    // No scale factor is negative, so entries outside the four groups can't match. A group with
    // 3-bit factors gets 7.
    std::fill(illegal, illegal + 39, -1);
    for (int j = 0; j < 4; ++j)
        for (int i = groups[j]; i < groups[j + 1]; ++i) illegal[i] = (1 << layout.slen[j]) - 1;
}

// Marks the short bands of each window with their intensity positions. Returns whether the
// long part of a mixed block may still be intensity-coded.
bool markShortIntensity(int* positions, const float* right, const int* sf, const int* illegal,
                        const int* S, bool mixed, int versionShift) {
    const int fs = mixed ? 3 : 0;
    const int d = mixed ? (versionShift == 0 ? 1 : 3) : 0;
    bool longAllowed = true;
    for (int w = 0; w < 3; ++w) {
        // Starts at the last line of window w and steps down within that window. The bound is
        // tested before right[i] is read, since i ends below zero when a pure short window is all
        // zero.
        int i = S[13] + w - 3;
        while (i >= S[fs] && right[i] == 0.0f) i -= 3;
        // b becomes the band after the one holding the last nonzero line. With bandRow 0 and i =
        // 100, inside band 6 (90 to 119), b is 7; an empty window leaves b at fs.
        int b = fs;
        while (b < 13 && i >= S[b]) ++b;
        if (b > 3) longAllowed = false;
        int pos = topBandPosition(versionShift);
        for (int c = b; c < 13; ++c) {
            // d corrects for the long factors stored first in a mixed block: 8 of them in place of
            // the 9 that short bands 0 to 2 would take gives 1, and 6 gives 3.
            if (c != 12) pos = intensityPosition(sf, illegal, 3 * c + w - d);
            for (int line = S[c] + w; line < S[c + 1]; line += 3) positions[line] = pos;
        }
    }
    return longAllowed;
}

void markLongIntensity(int* positions, const float* right, const int* sf, const int* illegal,
                       const int* L, int nl, int versionShift) {
    int i = L[nl] - 1;
    while (i >= 0 && right[i] == 0.0f) --i;
    int b = 0;
    while (b < nl && i >= L[b]) ++b;
    int pos = topBandPosition(versionShift);
    for (int c = b; c < nl; ++c) {
        // Band 21 exists just for pure long granules; a mixed block stops at nl = 8 or 6.
        if (c != 21) pos = intensityPosition(sf, illegal, c);
        for (int line = L[c]; line < L[c + 1]; ++line) positions[line] = pos;
    }
}

}  // namespace

void processLayer3JointStereo(Layer3State& state, const Layer3GranuleInfo& rightInfo,
                              float (*lines)[576], const int* rightScaleFactors,
                              const JointStereoParams& params) {
    const int n = 576 >> params.downsampleShift;
    float* left = lines[0];
    float* right = lines[1];
    if (params.modeExtension == 0) return;
    if (params.modeExtension == 2) {
        for (int k = 0; k < n; ++k) midSide(left, right, k);
        return;
    }
    int* positions = state.intensityPositions;
    for (int k = 0; k < 576; ++k) positions[k] = layer3NoIntensity;
    int illegal[39];
    illegalPositions(illegal, rightInfo, params.versionShift);
    const float(*ratios)[2] =
        intensityRatioTable[rightInfo.intensityTable < 0 || rightInfo.intensityTable > 2
                                ? 2
                                : rightInfo.intensityTable];
    int nl = 22;
    if (rightInfo.blockType == 2) {
        const bool mixed = rightInfo.mixedBlockFlag != 0;
        nl = mixed ? (params.versionShift == 0 ? 8 : 6) : 0;
        // A nonzero short line in one window is enough to rule out intensity coding for the long
        // bands below it.
        if (!markShortIntensity(positions, right, rightScaleFactors, illegal,
                                shortBandTable[params.bandRow], mixed, params.versionShift))
            nl = 0;
    }
    if (nl > 0)
        markLongIntensity(positions, right, rightScaleFactors, illegal,
                          longBandTable[params.bandRow], nl, params.versionShift);
    const bool alsoMidSide = (params.modeExtension & 2) != 0;
    for (int k = 0; k < n; ++k) {
        const int p = positions[k];
        if (p == layer3NoIntensity) {
            if (alsoMidSide) midSide(left, right, k);
            continue;
        }
        // The marked bands are zero in the right channel, so left carries the shared signal, saved
        // here before it is overwritten.
        const double x = left[k];
        right[k] = static_cast<float>(ratios[p & 31][1] * x);
        left[k] = static_cast<float>(ratios[p & 31][0] * x);
    }
}

}  // namespace slideshow
