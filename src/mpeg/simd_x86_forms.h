#pragma once
// The SSE and AVX2 forms of the decoder's hot loops, defined in the *_x86.cpp files that only
// x86-64 builds compile, and chosen by simd_kernels_x86.cpp. Each computes what its scalar
// form does (see the scalar form's header).

#include <cstdint>

#include "mpeg/synthesis_dct.h"
#include "mpeg/synthesis_output.h"

namespace slideshow {

// Synthesis window sums (synthesis_window.h).
void windowSamplesSse(const float (*taps)[32], const float (*ring)[32], int n, float* out);
void windowPairSse(const float (*taps)[32], const float (*ring0)[32], const float (*ring1)[32],
                   int n, float* out0, float* out1);
void windowSamplesAvx2(const float (*taps)[32], const float (*ring)[32], int n, float* out);
void windowPairAvx2(const float (*taps)[32], const float (*ring0)[32],
                    const float (*ring1)[32], int n, float* out0, float* out1);

// Synthesis transforms (synthesis_dct.h), indexed by downsampleShift.
extern const TransformFunction transformSseForms[3];
extern const TransformPairFunction transformPairSseForms[3];
extern const TransformPairFunction transformPairAvxForms[3];

// The ring's columns for n = 32 (storeColumns<16> in synthesis.cpp).
void storeColumns16Sse(const float* x, float* even, float* odd);

// PCM output (synthesis_output.h): false for the layouts the form does not handle.
bool writeSse(std::uint8_t* destination, const float* s0, const float* s1, int n,
              const OutputFormat& format);
bool writeStereoAvx2(std::uint8_t* destination, const float* s0, const float* s1, int n,
                     const OutputFormat& format);

// Layer III IMDCT (layer3_imdct.h) and alias reduction (layer3_hybrid.h).
void imdctSubbandsSse(const float* lines, float* overlap, float (*out)[32], int subbands,
                      int longSubbands, int blockType);
void imdctSubbandsAvx(const float* lines, float* overlap, float (*out)[32], int subbands,
                      int longSubbands, int blockType);
void reduceAliasesVector(float* lines, int subbands);

}  // namespace slideshow
