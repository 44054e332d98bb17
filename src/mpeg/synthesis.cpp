// The polyphase synthesis filterbank: mixing, volume and equaliser per time slot, the fast
// transform into a ring of two half-buffers per channel, the window, and the PCM output.

#include <algorithm>
#include <cstring>

#include "mpeg/mpeg_audio_decoder.h"
#include "mpeg/synthesis_dct.h"
#include "mpeg/synthesis_tables.h"

namespace slideshow {

namespace {

using Transform = void (*)(const float*, float*, float*);

// The N = 2m samples of one time slot from the ring half b, for ring position a.
inline void windowSamples(const float* window, const float* b, int a, int m, float* out) {
    const float* w0 = window + 16 - (a | 1);
    const float* w1 = window + (a | 1);
    for (int k = 0; k <= m; ++k) {
        const float* w = w0 + 32 * k;
        const float* v = b + 16 * k;
        double sum = 0.0;
        for (int i = 0; i < 16; i += 2) {
            sum += static_cast<double>(w[i]) * v[i] - static_cast<double>(w[i + 1]) * v[i + 1];
        }
        out[k] = static_cast<float>(sum);
    }
    for (int k = 1; k < m; ++k) {
        const float* w = w1 + 32 * k;
        const float* v = b + 16 * k;
        double sum = 0.0;
        for (int i = 0; i < 16; ++i) {
            sum += static_cast<double>(w[15 - i]) * v[i];
        }
        out[2 * m - k] = static_cast<float>(-sum);
    }
}

inline std::int16_t toSixteenBit(float value) {
    // Truncation toward zero after the clamp.
    const float clamped = std::clamp(value, -32768.0f, 32767.0f);
    return static_cast<std::int16_t>(static_cast<int>(clamped));
}

inline void store(std::uint8_t* destination, int index, float value, int bytesPerSample) {
    if (bytesPerSample == 2) {
        const std::int16_t s = toSixteenBit(value);
        destination[2 * index] = static_cast<std::uint8_t>(s & 0xFF);
        destination[2 * index + 1] = static_cast<std::uint8_t>((s >> 8) & 0xFF);
    } else {
        std::memcpy(destination + 4 * index, &value, 4);
    }
}

}  // namespace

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

void MpegAudioDecoder::resetSynthesis() {
    synthOffset = 0;
    std::memset(synthBuffer, 0, sizeof synthBuffer);
}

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

void MpegAudioDecoder::writeTimeSlot(std::uint8_t* destination, const float* samples0,
                                     const float* samples1, int n) {
    if (outChannels == 1) {
        for (int j = 0; j < n; ++j) {
            store(destination, j, samples0[j], bytesPerSample);
        }
    } else if (!monoToStereo) {
        for (int j = 0; j < n; ++j) {
            store(destination, 2 * j, samples0[j], bytesPerSample);
            store(destination, 2 * j + 1, samples1[j], bytesPerSample);
        }
    } else if (!matrixOn) {
        for (int j = 0; j < n; ++j) {
            store(destination, 2 * j, samples0[j], bytesPerSample);
            store(destination, 2 * j + 1, samples0[j], bytesPerSample);
        }
    } else {
        const float leftGain = channelMatrix[2];
        const float rightGain = channelMatrix[5];
        for (int j = 0; j < n; ++j) {
            store(destination, 2 * j, samples0[j] * leftGain, bytesPerSample);
            store(destination, 2 * j + 1, samples0[j] * rightGain, bytesPerSample);
        }
    }
}

void MpegAudioDecoder::synthesiseBlock(std::uint8_t* destination) {
    const int n = 32 >> downsampleShift;
    const int m = n / 2;
    const float* window = downsampleShift == 0   ? synthWindow
                          : downsampleShift == 1 ? synthWindowHalf
                                                 : synthWindowQuarter;
    const Transform transform = downsampleShift == 0   ? synthesisTransform32
                                : downsampleShift == 1 ? synthesisTransform16
                                                       : synthesisTransform8;
    const int slotBytes = n * outChannels * bytesPerSample;
    float samples[2][32];
    for (int t = 0; t < 36; ++t) {
        float* slotInputs[2] = {subbandSamples[0][t], subbandSamples[1][t]};
        mixTimeSlot(slotInputs[0], slotInputs[1], n);
        const int a = synthOffset;
        for (int c = 0; c < synthChannels; ++c) {
            transform(slotInputs[c], synthBuffer[c][a & 1] + ((a + 1) & 14),
                      synthBuffer[c][(a - 1) & 1] + (a | 1));
        }
        synthOffset = (a - 1) & 15;
        if (destination == nullptr) {
            continue;
        }
        for (int c = 0; c < synthChannels; ++c) {
            windowSamples(window, synthBuffer[c][(a - 1) & 1], a, m, samples[c]);
        }
        writeTimeSlot(destination, samples[0], samples[1], n);
        destination += slotBytes;
    }
}

}  // namespace slideshow
