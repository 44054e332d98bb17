#pragma once
// The polyphase synthesis filterbank stage: takes one block of subband samples (36 time
// slots of 32 subbands per channel, already mixed) and gives its PCM, keeping per channel the
// ring of past transform values that the window sums read.

#include <cstdint>

#include "mpeg/synthesis_output.h"

namespace slideshow {

struct SynthesisState {
    int offset = 0;  // ring position of the next time slot, 0..15
    alignas(32) float ring[2][2][272] = {};
};

struct SynthesisFormat {
    int downsampleShift = 0;  // 0..2: 32, 16 or 8 subbands and samples per slot
    int channels = 1;         // channels filtered: 1 or 2
    OutputFormat output;
};

// Empties the ring: the state of a new stream.
void resetSynthesisState(SynthesisState& state);

// Filters one block: destination receives 36 slots of PCM in format.output, or is null to run
// the filterbank and discard the PCM (the ring advances the same). Uses the vector forms of
// path; initSynthesisTables must have run.
void synthesiseBlock(SynthesisState& state, const SynthesisFormat& format,
                     const float (*subbandSamples)[36][32], std::uint8_t* destination,
                     SimdPath path);

}  // namespace slideshow
