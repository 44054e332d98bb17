#pragma once
// The global Layer III tables, shared by all decoders: the constant band, pretab and
// scale-factor tables of the MPEG audio standards, and the tables that initLayer3Tables
// computes (powers, gains, stereo factors, transform constants, Huffman trees).

namespace slideshow {

// Computes the global Layer III tables on the first call (thread-safe); they are constant
// afterwards.
void initLayer3Tables();

// Scale-factor band boundaries in lines, one row per bandRow (sampleRateIndex + 3 x versionShift).
extern const int longBandTable[9][23];
// Short-block band boundaries x 3: the first line of each band in the 576-line granule.
extern const int shortBandTable[9][14];
extern const int pretabTable[22];
extern const int slenTable[2][16];
// Cumulative group boundaries [partition row][block kind: long, short, mixed][5].
extern const int scaleFactorPartitions[7][3][5];

inline constexpr int pow43Size = 8207;  // 15 + 2^13 - 1, the largest pair magnitude, plus one
extern const float (&pow43Table)[pow43Size];
extern const float (&globalGainTable)[256];
extern const float (&halfStepGainTable)[65];
extern const float (&intensityRatioTable)[3][32][2];
extern const float& msScale;

extern const float (&antialiasTable)[8][2];  // cs, ca
extern const float (&cos18Table)[9];
extern const float (&imdctHalfSec36)[9];
extern const float (&imdctTwiddle36)[18];
extern const float (&longWindowCot)[9];
extern const float (&startStopWindow)[12];
extern const float (&cos6Table)[3];
extern const float (&imdctHalfSec12)[3];
extern const float (&imdctTwiddle12)[6];
extern const float (&shortWindowCot)[3];

}  // namespace slideshow
