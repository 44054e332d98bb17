#pragma once
// The IMDCT stage of the Layer III hybrid filterbank: takes the alias-reduced lines of a
// granule's subbands (18 per subband, in line order) and the overlap the previous granule left
// (32 x i + subband), gives 18 rows of 32 subband samples (odd samples of odd subbands negated)
// and the overlap for the next granule. Per subband: the 36-point transform (long blocks) or
// three 12-point ones (short blocks), windowed and overlap-added; a subband whose 18 lines are
// all zero passes the overlap through and leaves none. The vector forms transform four (SSE)
// or eight (AVX) subbands at once, one per lane, with the scalar form's float operations, so
// every path gives the same floats.

#include "mpeg/simd_path.h"

namespace slideshow {

// Subbands 0 .. subbands - 1 (8, 16 or 32); those below longSubbands take block type 0, the
// others blockType. Needs initLayer3Tables.
void imdctSubbands(const float* lines, float* overlap, float (*out)[32], int subbands,
                   int longSubbands, int blockType, SimdPath path);
// The scalar form of imdctSubbands; the vector ones are in simd_x86_forms.h.
void imdctSubbandsScalar(const float* lines, float* overlap, float (*out)[32], int subbands,
                         int longSubbands, int blockType);

// One subband, the scalar form: result receives the 18 overlap-added samples, overlap (18
// entries) the next granule's half; lines are changed.
void imdctWindowOverlap(float* result, float* lines, float* overlap, int blockType);

}  // namespace slideshow
