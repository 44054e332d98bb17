#pragma once
// The mixing stage before the synthesis filterbank: takes one block of subband samples and
// gives them mixed for the output (mono mix, channel matrix, volume, equaliser per subband),
// then runs the filterbank into PCM of the output format. The state is the output
// configuration of an opening and the settings that the decoder's controls make.

#include <cstdint>

#include "mpeg/layer12.h"
#include "mpeg/synthesis.h"

namespace slideshow {

struct MixState {
    int outChannels = 0;  // as asked (0, 1, 2 or -2) until configureMix, then 1 or 2
    int downsampleShift = 0;
    int bytesPerSample = 2;
    int sourceChannels = 2;
    int mixToMono = 0;
    int monoToStereo = 0;
    int synthChannels = 1;
    float volume = 1.0f;
    float channelMatrix[9] = {};
    int matrixOn = 0;
    float subbandGains[32] = {};
    int equaliserOn = 0;
};

// Settles the output channels for a stream of sourceChannels (1 or 2) and resets the volume,
// the matrix and the equaliser.
void configureMix(MixState& mix, int sourceChannels);

// Mixes samples in place and filters them into destination (or null to discard the PCM), as
// synthesiseBlock.
void mixAndSynthesiseBlock(const MixState& mix, SynthesisState& synthesis, SubbandBlock& samples,
                           std::uint8_t* destination, SimdPath path);

}  // namespace slideshow
