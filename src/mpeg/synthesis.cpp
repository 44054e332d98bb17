// The polyphase synthesis filterbank: mixing, volume and equaliser per time slot, the fast
// transform into a ring of two half-buffers per channel, the window, and the PCM output.

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__SSE__)
#include <xmmintrin.h>
#endif
#if defined(__SSE__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "mpeg/mpeg_audio_decoder.h"
#include "mpeg/synthesis_dct.h"
#include "mpeg/synthesis_tables.h"

namespace slideshow {

namespace {

using TransformFour = void (*)(const float*, float*);

#if !defined(__SSE__)
// One output sample: 16 taps times 16 ring values, in four interleaved float partial sums.
inline float dot16(const float* taps, const float* values) {
    float sum[4] = {0, 0, 0, 0};
    for (int i = 0; i < 16; i += 4) {
        for (int l = 0; l < 4; ++l) {
            sum[l] += taps[i + l] * values[i + l];
        }
    }
    return (sum[0] + sum[2]) + (sum[1] + sum[3]);
}
#endif

// The N = 2m samples of one time slot from the ring half b: samples 0..m use ring rows 0..m,
// samples m+1..2m-1 rows m-1 down to 1.
inline void windowSamples(const float (*taps)[16], const float* b, int m, float* out) {
#if defined(__SSE__)
    // Four samples at a time: four partial-sum vectors, transposed and added.
    for (int j = 0; j < 2 * m; j += 4) {
        __m128 sums[4];
        for (int q = 0; q < 4; ++q) {
            const int row = j + q <= m ? j + q : 2 * m - (j + q);
            const float* t = taps[j + q];
            const float* v = b + 16 * row;
            const __m128 p0 = _mm_mul_ps(_mm_loadu_ps(t), _mm_loadu_ps(v));
            const __m128 p1 = _mm_mul_ps(_mm_loadu_ps(t + 4), _mm_loadu_ps(v + 4));
            const __m128 p2 = _mm_mul_ps(_mm_loadu_ps(t + 8), _mm_loadu_ps(v + 8));
            const __m128 p3 = _mm_mul_ps(_mm_loadu_ps(t + 12), _mm_loadu_ps(v + 12));
            sums[q] = _mm_add_ps(_mm_add_ps(p0, p1), _mm_add_ps(p2, p3));
        }
        _MM_TRANSPOSE4_PS(sums[0], sums[1], sums[2], sums[3]);
        _mm_storeu_ps(out + j, _mm_add_ps(_mm_add_ps(sums[0], sums[1]),
                                          _mm_add_ps(sums[2], sums[3])));
    }
#else
    for (int j = 0; j <= m; ++j) {
        out[j] = dot16(taps[j], b + 16 * j);
    }
    for (int j = m + 1; j < 2 * m; ++j) {
        out[j] = dot16(taps[j], b + 16 * (2 * m - j));
    }
#endif
}

#if defined(__SSE__) && (defined(__GNUC__) || defined(__clang__))
#define SLIDESHOW_HAVE_AVX2_WINDOW 1
// The same window sums with 256-bit vectors and fused multiply-adds, for processors that
// have them: each sample's 16 products in one 8-lane vector, eight samples reduced at once.
[[gnu::target("avx2,fma")]] void windowSamplesAvx2(const float (*taps)[16], const float* b,
                                                    int m, float* out) {
    for (int j = 0; j < 2 * m; j += 8) {
        __m256 sums[8];
        for (int q = 0; q < 8; ++q) {
            const int row = j + q <= m ? j + q : 2 * m - (j + q);
            const float* t = taps[j + q];
            const float* v = b + 16 * row;
            sums[q] = _mm256_fmadd_ps(_mm256_loadu_ps(t + 8), _mm256_loadu_ps(v + 8),
                                      _mm256_mul_ps(_mm256_loadu_ps(t), _mm256_loadu_ps(v)));
        }
        // Pairwise horizontal adds leave, per 128-bit half, the four samples' half sums.
        const __m256 s01 = _mm256_hadd_ps(sums[0], sums[1]);
        const __m256 s23 = _mm256_hadd_ps(sums[2], sums[3]);
        const __m256 s45 = _mm256_hadd_ps(sums[4], sums[5]);
        const __m256 s67 = _mm256_hadd_ps(sums[6], sums[7]);
        const __m256 s0123 = _mm256_hadd_ps(s01, s23);
        const __m256 s4567 = _mm256_hadd_ps(s45, s67);
        const __m256 low = _mm256_permute2f128_ps(s0123, s4567, 0x20);
        const __m256 high = _mm256_permute2f128_ps(s0123, s4567, 0x31);
        _mm256_storeu_ps(out + j, _mm256_add_ps(low, high));
    }
}

bool useAvx2Window() {
    static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return available && synthesisWideVectorsAllowed;
}
#endif

inline std::int16_t toSixteenBit(float value) {
    // Truncation toward zero after the clamp.
    const float clamped = std::min(std::max(value, -32768.0f), 32767.0f);
    return static_cast<std::int16_t>(static_cast<int>(clamped));
}

// Little-endian samples, whatever the host.
inline void put(std::uint8_t* at, std::int16_t s) {
    at[0] = static_cast<std::uint8_t>(s & 0xFF);
    at[1] = static_cast<std::uint8_t>((s >> 8) & 0xFF);
}
inline void put(std::uint8_t* at, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

// Writes n sample instants: one channel, two, or one channel twice with its two gains.
template <typename Sample>
void writeSamples(std::uint8_t* destination, const float* s0, const float* s1, int n,
                  int outChannels, bool monoToStereo, const float* gains) {
    constexpr int size = sizeof(Sample);
    auto convert = [](float v) {
        if constexpr (size == 2) {
            return toSixteenBit(v);
        } else {
            return v;
        }
    };
#if defined(__SSE2__)
    // x86 is little-endian: whole vectors of 16-bit samples are stored as they are.
    if constexpr (size == 2) {
        const __m128 low = _mm_set1_ps(-32768.0f);
        const __m128 high = _mm_set1_ps(32767.0f);
        auto truncated = [&](const float* at) {
            return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_loadu_ps(at), low), high));
        };
        if (outChannels == 1) {
            for (int j = 0; j < n; j += 8) {
                const __m128i packed = _mm_packs_epi32(truncated(s0 + j), truncated(s0 + j + 4));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 2 * j), packed);
            }
            return;
        }
        if (!monoToStereo) {
            for (int j = 0; j < n; j += 4) {
                const __m128i l = truncated(s0 + j);
                const __m128i r = truncated(s1 + j);
                const __m128i packed =
                    _mm_packs_epi32(_mm_unpacklo_epi32(l, r), _mm_unpackhi_epi32(l, r));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 4 * j), packed);
            }
            return;
        }
    }
#endif
    if (outChannels == 1) {
        for (int j = 0; j < n; ++j) {
            put(destination + size * j, convert(s0[j]));
        }
    } else if (!monoToStereo) {
        for (int j = 0; j < n; ++j) {
            put(destination + size * 2 * j, convert(s0[j]));
            put(destination + size * (2 * j + 1), convert(s1[j]));
        }
    } else if (gains == nullptr) {
        for (int j = 0; j < n; ++j) {
            const auto v = convert(s0[j]);
            put(destination + size * 2 * j, v);
            put(destination + size * (2 * j + 1), v);
        }
    } else {
        for (int j = 0; j < n; ++j) {
            put(destination + size * 2 * j, convert(s0[j] * gains[0]));
            put(destination + size * (2 * j + 1), convert(s0[j] * gains[1]));
        }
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
    // One channel written to both outputs takes the matrix's two output gains.
    const float gains[2] = {channelMatrix[2], channelMatrix[5]};
    const float* matrixGains = matrixOn ? gains : nullptr;
    if (bytesPerSample == 2) {
        writeSamples<std::int16_t>(destination, samples0, samples1, n, outChannels,
                                   monoToStereo != 0, matrixGains);
    } else {
        writeSamples<float>(destination, samples0, samples1, n, outChannels, monoToStereo != 0,
                            matrixGains);
    }
}

void MpegAudioDecoder::synthesiseBlock(std::uint8_t* destination) {
    const int n = 32 >> downsampleShift;
    const int m = n / 2;
    const TransformFour transformFour = downsampleShift == 0   ? cosineTransformFour32
                                        : downsampleShift == 1 ? cosineTransformFour16
                                                               : cosineTransformFour8;
    const int slotBytes = n * outChannels * bytesPerSample;
#if defined(SLIDESHOW_HAVE_AVX2_WINDOW)
    const bool avx2 = useAvx2Window();
#endif
    for (int t = 0; t < 36; ++t) {
        mixTimeSlot(subbandSamples[0][t], subbandSamples[1][t], n);
    }
    // The transforms of four slots are computed together; each slot's values then go into
    // the ring, in order, just before that slot's window sums.
    alignas(16) float transformed[2][4][32];
    float samples[2][32];
    for (int t0 = 0; t0 < 36; t0 += 4) {
        for (int c = 0; c < synthChannels; ++c) {
            transformFour(subbandSamples[c][t0], transformed[c][0]);
        }
        for (int q = 0; q < 4; ++q) {
            const int a = synthOffset;
            for (int c = 0; c < synthChannels; ++c) {
                const float* x = transformed[c][q];
                float* rowsA = synthBuffer[c][a & 1] + ((a + 1) & 14);
                float* rowsB = synthBuffer[c][(a - 1) & 1] + (a | 1);
                for (int r = 0; r <= m; ++r) {
                    rowsA[16 * r] = x[m - r];
                }
                for (int r = 0; r < m; ++r) {
                    rowsB[16 * r] = x[m + r];
                }
            }
            synthOffset = (a - 1) & 15;
            if (destination == nullptr) {
                continue;
            }
            const float(*taps)[16] = synthTaps[downsampleShift][(a | 1) >> 1];
            for (int c = 0; c < synthChannels; ++c) {
#if defined(SLIDESHOW_HAVE_AVX2_WINDOW)
                if (avx2) {
                    windowSamplesAvx2(taps, synthBuffer[c][(a - 1) & 1], m, samples[c]);
                    continue;
                }
#endif
                windowSamples(taps, synthBuffer[c][(a - 1) & 1], m, samples[c]);
            }
            writeTimeSlot(destination, samples[0], samples[1], n);
            destination += slotBytes;
        }
    }
}

}  // namespace slideshow
