#pragma once
// The global tables of the polyphase synthesis filterbank: the window at full, half and
// quarter rate, laid out in the order the window loop reads it, and the cosine factors of
// the fast transform. initSynthesisTables computes them once; they are constant afterwards.

namespace slideshow {

// 32 rows of 32: row k holds the taps of output sample k for every ring position.
extern const float (&synthWindow)[1024];
extern const float (&synthWindowHalf)[512];     // rows 0, 2, ..., 30 of synthWindow
extern const float (&synthWindowQuarter)[256];  // rows 0, 4, ..., 28 of synthWindow
// Entry n + t = 1 / (2 cos((2t + 1) pi / (4n))) for n = 1, 2, 4, 8, 16; entry 0 unused.
extern const float (&dctCosTable)[32];

// The window again, arranged for the window loop: for each rate (0 full, 1 half, 2 quarter),
// each of the 8 ring positions a | 1 and each output sample j of a time slot, the 16 taps in
// the order of the 16 ring values they multiply, with the signs of the window sums folded in.
extern const float (&synthTaps)[3][8][32][16];

// The prototype window at position m (period 512), in 16-bit sample units.
double synthesisWindowValue(int m);

// Computes the tables on the first call (thread-safe); later calls return at once.
void initSynthesisTables();

}  // namespace slideshow
