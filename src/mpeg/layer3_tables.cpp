/*
 * Holds the constant band and scale-factor tables and computes the floating-point ones at run
 * time. The computed values live in writable arrays private to this unit, and other code sees them
 * through const references. Until initLayer3Tables has run those arrays are zero, so it must come
 * before any decoding. Values are worked out in double and rounded to float once, when stored.
 */
#include "mpeg/layer3_tables.h"

#include <cmath>
#include <mutex>

#include "mpeg/layer3_huffman_tree.h"

namespace slideshow {

// ISO/IEC 11172-3 Table B.8 (rows 0-2), ISO/IEC 13818-3 (rows 3-5), MPEG-2.5 (rows 6-8).
const int longBandTable[9][23] = {
    {0, 4, 8, 12, 16, 20, 24, 30, 36, 44, 52, 62, 74, 90, 110, 134, 162, 196, 238, 288, 342, 418,
     576},
    {0, 4, 8, 12, 16, 20, 24, 30, 36, 42, 50, 60, 72, 88, 106, 128, 156, 190, 230, 276, 330, 384,
     576},
    {0, 4, 8, 12, 16, 20, 24, 30, 36, 44, 54, 66, 82, 102, 126, 156, 194, 240, 296, 364, 448, 550,
     576},
    {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464,
     522, 576},
    {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 114, 136, 162, 194, 232, 278, 332, 394, 464,
     540, 576},
    {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464,
     522, 576},
    {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464,
     522, 576},
    {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464,
     522, 576},
    {0, 12, 24, 36, 48, 60, 72, 88, 108, 132, 160, 192, 232, 280, 336, 400, 476, 566, 568, 570,
     572, 574, 576},
};

// Per-window short band boundaries of the same standards, times 3.
const int shortBandTable[9][14] = {
    {0, 12, 24, 36, 48, 66, 90, 120, 156, 198, 252, 318, 408, 576},
    {0, 12, 24, 36, 48, 66, 84, 114, 150, 192, 240, 300, 378, 576},
    {0, 12, 24, 36, 48, 66, 90, 126, 174, 234, 312, 414, 540, 576},
    {0, 12, 24, 36, 54, 72, 96, 126, 168, 222, 300, 396, 522, 576},
    {0, 12, 24, 36, 54, 78, 108, 144, 186, 240, 312, 408, 540, 576},
    {0, 12, 24, 36, 54, 78, 108, 144, 186, 240, 312, 402, 522, 576},
    {0, 12, 24, 36, 54, 78, 108, 144, 186, 240, 312, 402, 522, 576},
    {0, 12, 24, 36, 54, 78, 108, 144, 186, 240, 312, 402, 522, 576},
    {0, 24, 48, 72, 108, 156, 216, 288, 372, 480, 486, 492, 498, 576},
};

// ISO/IEC 11172-3 Table B.6.
const int pretabTable[22] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 3, 3, 3, 2, 0};

// slen1 and slen2 of ISO/IEC 11172-3 by scalefac_compress.
const int slenTable[2][16] = {
    {0, 0, 0, 0, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4},
    {0, 1, 2, 3, 0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 2, 3},
};

// ISO/IEC 13818-3 nr_of_sfb_block in cumulative form (rows 0-5); row 6 is the MPEG-1 grouping.
const int scaleFactorPartitions[7][3][5] = {
    {{0, 6, 11, 16, 21}, {0, 9, 18, 27, 36}, {0, 6, 15, 24, 33}},
    {{0, 6, 11, 18, 21}, {0, 9, 18, 30, 36}, {0, 6, 15, 27, 33}},
    {{0, 11, 21, 21, 21}, {0, 18, 36, 36, 36}, {0, 15, 33, 33, 33}},
    {{0, 7, 14, 21, 21}, {0, 12, 24, 36, 36}, {0, 6, 21, 33, 33}},
    {{0, 6, 12, 18, 21}, {0, 12, 21, 30, 36}, {0, 6, 18, 27, 33}},
    {{0, 8, 16, 21, 21}, {0, 15, 27, 36, 36}, {0, 6, 24, 33, 33}},
    {{0, 6, 11, 16, 21}, {0, 9, 18, 24, 36}, {0, 8, 17, 23, 35}},
};

namespace {

// Static storage, so the arrays start as zeros and the references below can be bound to them
// before they are filled.
float pow43TableStore[pow43Size];
float globalGainTableStore[256];
float halfStepGainTableStore[65];
float intensityRatioTableStore[3][32][2];
float msScaleStore;
float antialiasTableStore[8][2];
float cos18TableStore[9];
float imdctHalfSec36Store[9];
float imdctTwiddle36Store[18];
float longWindowCotStore[9];
float startStopWindowStore[12];
float cos6TableStore[3];
float imdctHalfSec12Store[3];
float imdctTwiddle12Store[6];
float shortWindowCotStore[3];

}  // namespace

// The references keep the array sizes in their types and give read-only access. Their order and
// sizes must match the declarations in the header.
const float (&pow43Table)[pow43Size] = pow43TableStore;
const float (&globalGainTable)[256] = globalGainTableStore;
const float (&halfStepGainTable)[65] = halfStepGainTableStore;
const float (&intensityRatioTable)[3][32][2] = intensityRatioTableStore;
const float& msScale = msScaleStore;
const float (&antialiasTable)[8][2] = antialiasTableStore;
const float (&cos18Table)[9] = cos18TableStore;
const float (&imdctHalfSec36)[9] = imdctHalfSec36Store;
const float (&imdctTwiddle36)[18] = imdctTwiddle36Store;
const float (&longWindowCot)[9] = longWindowCotStore;
const float (&startStopWindow)[12] = startStopWindowStore;
const float (&cos6Table)[3] = cos6TableStore;
const float (&imdctHalfSec12)[3] = imdctHalfSec12Store;
const float (&imdctTwiddle12)[6] = imdctTwiddle12Store;
const float (&shortWindowCot)[3] = shortWindowCotStore;

namespace {

constexpr double pi = 3.14159265358979323846;

// The alias-reduction coefficients c_i of ISO/IEC 11172-3 Table B.9.
constexpr double antialiasCoefficients[8] = {-0.6,   -0.535, -0.33,   -0.185,
                                             -0.095, -0.041, -0.0142, -0.0037};

// Fills the power, gain and stereo tables. Entry 0 of the power table is set by hand because
// log(0) is not finite; entry 8 comes out as 16.
void initGains() {
    pow43TableStore[0] = 0.0f;
    for (int i = 1; i < pow43Size; ++i)
        pow43TableStore[i] = static_cast<float>(std::exp(4.0 / 3.0 * std::log(double(i))));
    for (int g = 0; g < 256; ++g)
        globalGainTableStore[g] = static_cast<float>(std::exp2((g - 210) / 4.0));
    for (int i = 0; i < 65; ++i)
        halfStepGainTableStore[i] = static_cast<float>(std::exp2(-i / 2.0));
    // Sets 0 and 1 serve MPEG-2 intensity stereo and attenuate one channel at a time: odd
    // positions lower the left, even ones the right, and position 0 leaves both at 1. In set 1,
    // position 3 gives left 0.5 and right 1, and position 4 gives the reverse.
    for (int set = 0; set < 2; ++set) {
        const double io = std::exp2(set == 0 ? -0.25 : -0.5);
        for (int p = 0; p < 32; ++p) {
            double left = 1.0, right = 1.0;
            if (p % 2 == 1) left = std::pow(io, (p + 1) / 2);
            else if (p > 0) right = std::pow(io, p / 2);
            intensityRatioTableStore[set][p][0] = static_cast<float>(left);
            intensityRatioTableStore[set][p][1] = static_cast<float>(right);
        }
    }
    // Set 2 is the MPEG-1 form, where the two shares add up to 1. With r = tan(a) the left share
    // is r / (1 + r); writing it with sine and cosine avoids the infinite tangent at position 6,
    // which gives left 1 and right practically 0. Position 3 splits evenly, 0.5 each.
    for (int p = 0; p < 32; ++p) {
        const double a = p * pi / 12.0;
        const double sum = std::sin(a) + std::cos(a);
        intensityRatioTableStore[2][p][0] = static_cast<float>(std::sin(a) / sum);
        intensityRatioTableStore[2][p][1] = static_cast<float>(std::cos(a) / sum);
    }
    // The factor 1/sqrt(2) makes the mid/side step keep the energy of the pair.
    msScaleStore = static_cast<float>(std::sqrt(0.5));
}

// Fills the constants of the alias reduction and of the 36-point and 12-point transforms. The
// angles are odd multiples of a small step wherever a sine or cosine is a divisor, which keeps
// them off the zeros at 0 and 90 degrees.
void initTransformConstants() {
    for (int i = 0; i < 8; ++i) {
        const double c = antialiasCoefficients[i];
        // The pair satisfies cs^2 + ca^2 = 1, so a butterfly is a rotation. For c = -0.6 the
        // values are about 0.857 and -0.514.
        antialiasTableStore[i][0] = static_cast<float>(1.0 / std::sqrt(1.0 + c * c));
        antialiasTableStore[i][1] = static_cast<float>(c / std::sqrt(1.0 + c * c));
    }
    for (int k = 0; k < 9; ++k) {
        cos18TableStore[k] = static_cast<float>(std::cos(k * pi / 18.0));
        // The angles run from 5 to 85 degrees in steps of 10, so the cosine stays above zero.
        imdctHalfSec36Store[k] = static_cast<float>(0.5 / std::cos((2 * k + 1) * pi / 36.0));
        const double a = (2 * k + 1) * pi / 72.0;
        longWindowCotStore[k] = static_cast<float>(std::cos(a) / std::sin(a));
    }
    for (int m = 0; m < 18; ++m) {
        const double a = (2 * m + 1) * pi / 72.0;
        // The sine window of long blocks is already folded into this factor: sin(a - pi/4) is the
        // window and 1 / (2 cos(a)) the transform's last step. Other block types therefore need a
        // correction for the window, not a second windowing.
        imdctTwiddle36Store[m] =
            static_cast<float>(std::sin(a - pi / 4.0) / (2.0 * std::cos(a)));
    }
    // Where a start or stop window is flat at 1, the long sine has to be divided out again. Entry
    // 0 is 1 / sin(2.5 degrees), about 22.9.
    for (int k = 0; k < 6; ++k)
        startStopWindowStore[k] = static_cast<float>(1.0 / std::sin((2 * k + 1) * pi / 72.0));
    // The remaining six entries replace the long slope by the steeper short one, as a quotient of
    // the two. Entry 6 is sin(97.5) / sin(32.5) in degrees, about 1.845. The last three divide by
    // a cosine instead of a sine.
    for (int i = 0; i < 3; ++i) {
        const int j = 13 + 2 * i;
        startStopWindowStore[6 + i] =
            static_cast<float>(std::sin(j * pi / 24.0) / std::sin(j * pi / 72.0));
        const int l = 19 + 2 * i;
        startStopWindowStore[9 + i] =
            static_cast<float>(std::sin(l * pi / 24.0) / std::cos(l * pi / 72.0));
    }
    // The 12-point constants use the same expressions as the 36-point ones with the angle step
    // three times as large, pi/24 in place of pi/72.
    for (int k = 0; k < 3; ++k) {
        cos6TableStore[k] = static_cast<float>(std::cos(k * pi / 6.0));
        imdctHalfSec12Store[k] = static_cast<float>(0.5 / std::cos((2 * k + 1) * pi / 12.0));
        const double a = (2 * k + 1) * pi / 24.0;
        shortWindowCotStore[k] = static_cast<float>(std::cos(a) / std::sin(a));
    }
    for (int m = 0; m < 6; ++m) {
        const double a = (2 * m + 1) * pi / 24.0;
        imdctTwiddle12Store[m] = static_cast<float>(std::sin(a - pi / 4.0) / (2.0 * std::cos(a)));
    }
}

}  // namespace

// A second thread that arrives during the first call waits in call_once until the arrays are
// filled, so it can't return to half-written tables. The Huffman trees are requested outside that
// guard, on each call.
void initLayer3Tables() {
    static std::once_flag once;
    std::call_once(once, [] {
        initGains();
        initTransformConstants();
    });
    initHuffmanTrees();
}

}  // namespace slideshow
