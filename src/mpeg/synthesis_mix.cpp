// The decoder's side of the synthesis filterbank: the output configuration of an opening,
// mixing, volume and equaliser per time slot, and the call of the filterbank stage.

#include "mpeg/mpeg_audio_decoder.h"
#include "mpeg/synthesis.h"
#include "mpeg/synthesis_tables.h"

namespace slideshow {

int MpegAudioDecoder::initSynthesis() {
    initSynthesisTables();
    resetSynthesis();
    if (outChannels == 0) {
        outChannels = sourceChannels;
    }
    mixToMono = 0;
    monoToStereo = 0;
    if (outChannels == -2) {
        outChannels = 2;
        monoToStereo = 1;
        mixToMono = sourceChannels == 2 ? 1 : 0;
    }
    if (sourceChannels == 2 && outChannels == 1) {
        mixToMono = 1;
    }
    if (sourceChannels == 1 && outChannels == 2) {
        monoToStereo = 1;
    }
    synthChannels = (mixToMono || monoToStereo || sourceChannels == 1) ? 1 : 2;
    volume = 1.0f;
    matrixOn = 0;
    equaliserOn = 0;
    return 1;
}

void MpegAudioDecoder::resetSynthesis() { resetSynthesisState(synthesis); }

void MpegAudioDecoder::mixTimeSlot(float* left, float* right, int n) {
    const bool twoSources = sourceChannels == 2;
    if (matrixOn) {
        const float* m = channelMatrix;
        if (mixToMono) {
            for (int j = 0; j < n; ++j) {
                left[j] = m[7] * right[j] + m[6] * left[j];
            }
        } else if (twoSources) {
            for (int j = 0; j < n; ++j) {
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
    } else if (mixToMono) {
        for (int j = 0; j < n; ++j) {
            left[j] = (right[j] + left[j]) * 0.5f;
        }
    }
    const bool rightOwn = twoSources && !mixToMono;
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
    if (equaliserOn) {
        for (int j = 0; j < n; ++j) {
            left[j] *= subbandGains[j];
        }
        if (rightOwn) {
            for (int j = 0; j < n; ++j) {
                right[j] *= subbandGains[j];
            }
        }
    }
}

void MpegAudioDecoder::synthesiseBlock(std::uint8_t* destination) {
    const int n = 32 >> downsampleShift;
    for (int t = 0; t < 36; ++t) {
        mixTimeSlot(subbandSamples[0][t], subbandSamples[1][t], n);
    }
    // One channel written to both outputs takes the matrix's two output gains.
    const float gains[2] = {channelMatrix[2], channelMatrix[5]};
    SynthesisFormat format;
    format.downsampleShift = downsampleShift;
    format.channels = synthChannels;
    format.output = {outChannels, bytesPerSample, monoToStereo != 0, matrixOn ? gains : nullptr};
    slideshow::synthesiseBlock(synthesis, format, subbandSamples, destination, simdPath());
}

}  // namespace slideshow
