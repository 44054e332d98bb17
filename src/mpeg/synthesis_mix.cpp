// The mixing stage: the output configuration of an opening, mixing, volume and equaliser per
// time slot, and the call of the filterbank.

#include "mpeg/synthesis_mix.h"

namespace slideshow {

namespace {

// Works in place on one time slot: first the channel mix, then the volume, then the equaliser. A
// mono result ends in left; right carries a result only when two channels go on to the filterbank.
// With one source channel, right is not read at all.
void mixTimeSlot(const MixState& mix, float* left, float* right, int n) {
    const bool twoSources = mix.sourceChannels == 2;
    if (mix.matrixOn) {
        const float* m = mix.channelMatrix;
        if (mix.mixToMono) {
            for (int j = 0; j < n; ++j) {
                left[j] = m[7] * right[j] + m[6] * left[j];
            }
        } else if (twoSources) {
            for (int j = 0; j < n; ++j) {
                // Both inputs are copied first, since left[j] is overwritten before the second
                // output reads it.
                const float l = left[j];
                const float r = right[j];
                left[j] = m[0] * l + m[1] * r;
                right[j] = m[3] * l + m[4] * r;
            }
        } else {
            for (int j = 0; j < n; ++j) {
                left[j] = m[8] * left[j];
            }
        }
    } else if (mix.mixToMono) {
        for (int j = 0; j < n; ++j) {
            left[j] = (right[j] + left[j]) * 0.5f;
        }
    }
    // After a mono mix the right row is a spent input, so scaling it is skipped.
    const bool rightOwn = twoSources && !mix.mixToMono;
    const float volume = mix.volume;
    if (volume != 1.0f) {
        for (int j = 0; j < n; ++j) {
            left[j] *= volume;
        }
        if (rightOwn) {
            for (int j = 0; j < n; ++j) {
                right[j] *= volume;
            }
        }
    }
    if (mix.equaliserOn) {
        const float* gains = mix.subbandGains;
        for (int j = 0; j < n; ++j) {
            left[j] *= gains[j];
        }
        if (rightOwn) {
            for (int j = 0; j < n; ++j) {
                right[j] *= gains[j];
            }
        }
    }
}

}  // namespace

void configureMix(MixState& mix, int sourceChannels) {
    mix.sourceChannels = sourceChannels;
    // The request is overwritten by the settled count, so a second call works from 1 or 2 and no
    // longer sees 0 or -2.
    if (mix.outChannels == 0) {
        mix.outChannels = sourceChannels;
    }
    mix.mixToMono = 0;
    mix.monoToStereo = 0;
    if (mix.outChannels == -2) {
        mix.outChannels = 2;
        mix.monoToStereo = 1;
        mix.mixToMono = sourceChannels == 2 ? 1 : 0;
    }
    if (sourceChannels == 2 && mix.outChannels == 1) {
        mix.mixToMono = 1;
    }
    if (sourceChannels == 1 && mix.outChannels == 2) {
        mix.monoToStereo = 1;
    }
    // Two sources with -2 asked become one mixed channel, filtered once and written to two
    // outputs; with 2 asked they stay two filtered channels.
    mix.synthChannels = (mix.mixToMono || mix.monoToStereo || sourceChannels == 1) ? 1 : 2;
    // Controls must be applied after this call. The matrix and gain values stay stored, without
    // effect while their flags are 0.
    mix.volume = 1.0f;
    mix.matrixOn = 0;
    mix.equaliserOn = 0;
}

void mixAndSynthesiseBlock(const MixState& mix, SynthesisState& synthesis, SubbandBlock& samples,
                           std::uint8_t* destination, SimdPath path) {
    const int n = 32 >> mix.downsampleShift;
    for (int t = 0; t < 36; ++t) {
        mixTimeSlot(mix, samples[0][t], samples[1][t], n);
    }
    // One channel written to both outputs takes the matrix's two output gains.
    const float gains[2] = {mix.channelMatrix[2], mix.channelMatrix[5]};
    SynthesisFormat format;
    format.downsampleShift = mix.downsampleShift;
    format.channels = mix.synthChannels;
    // The array lives in this frame, so the pointer is good only during the call below.
    format.output = {mix.outChannels, mix.bytesPerSample, mix.monoToStereo != 0,
                     mix.matrixOn ? gains : nullptr};
    synthesiseBlock(synthesis, format, samples, destination, path);
}

}  // namespace slideshow
