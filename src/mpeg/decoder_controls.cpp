// The decoder's control codes: volume, channel matrix, equalisers, the seek mode and the
// gapless trim.

#include "mpeg/mpeg_audio_decoder.h"

namespace slideshow {

namespace {

// The matrix values that mean "no matrix".
constexpr float identityMatrix[9] = {1, 0, 1, 0, 1, 1, 0.5f, 0.5f, 1};

// The comparison is exact, so a matrix off by the smallest rounding step counts as a real one. The
// caller must supply nine readable floats.
bool isIdentityMatrix(const float* values) {
    for (int i = 0; i < 9; ++i) {
        if (values[i] != identityMatrix[i]) {
            return false;
        }
    }
    return true;
}

bool allEqual(const float* values, int count, float value) {
    for (int i = 0; i < count; ++i) {
        if (values[i] != value) {
            return false;
        }
    }
    return true;
}

// Means of groups of 1, 2 or 4 neighbours, for the reduced rates.
void averageGroups(const float* values, float* out, int outCount, int shift) {
    // The input must hold outCount << shift values. With shift 1, out[3] is the mean of values[6]
    // and values[7]; with shift 0 the values are copied unchanged.
    const int group = 1 << shift;
    const double scale = 1.0 / group;
    for (int i = 0; i < outCount; ++i) {
        double sum = 0.0;
        for (int j = 0; j < group; ++j) {
            sum += values[i * group + j];
        }
        out[i] = static_cast<float>(sum * scale);
    }
}

// Null or the identity only clears the flag and leaves the old coefficients stored. Otherwise all
// nine are copied before the flag is raised.
void setChannelMatrix(MixState& mix, const float* values) {
    if (values == nullptr || isIdentityMatrix(values)) {
        mix.matrixOn = 0;
        return;
    }
    for (int i = 0; i < 9; ++i) {
        mix.channelMatrix[i] = values[i];
    }
    mix.matrixOn = 1;
}

void setSubbandGains(MixState& mix, const float* values) {
    if (values == nullptr || allEqual(values, 32, 1.0f)) {
        mix.equaliserOn = 0;
        return;
    }
    // The 32 gains shrink with the output rate: shift 1 stores 16 means of two, shift 2 stores 8
    // means of four. Entries beyond that count keep their earlier values.
    averageGroups(values, mix.subbandGains, 32 >> mix.downsampleShift, mix.downsampleShift);
    mix.equaliserOn = 1;
}

void setLayer3Gains(Layer3State& layer3, const float* values, int downsampleShift) {
    if (values == nullptr || allEqual(values, 576, 1.0f)) {
        layer3.layer3EqualiserOn = 0;
        return;
    }
    averageGroups(values, layer3.layer3LineGains, 576 >> downsampleShift, downsampleShift);
    for (int j = 0; j < (192 >> downsampleShift); ++j) {
        const double sum = static_cast<double>(layer3.layer3LineGains[3 * j]) +
                           layer3.layer3LineGains[3 * j + 1] + layer3.layer3LineGains[3 * j + 2];
        layer3.layer3TripletGains[j] = static_cast<float>(sum * (1.0f / 3.0f));
    }
    layer3.layer3EqualiserOn = 1;
}

}  // namespace

int MpegAudioDecoder::control(int code, void* pointer, int value) {
    switch (code) {
    case CtlAtEnd:
        // The end is reported once the decoded block is used up and no more follows, or once the
        // output limit allows not even one more byte. A negative limit means there is none.
        return (blockReadPos == blockBytes && endReached) ||
                       (length.outputLimit >= 0 && allowedBytes(1) == 0)
                   ? 1
                   : 0;
    case CtlSetVolume:
        mix.volume = pointer != nullptr ? *static_cast<const float*>(pointer) : 1.0f;
        return 0;
    case CtlSetChannelMatrix:
        setChannelMatrix(mix, static_cast<const float*>(pointer));
        return 0;
    case CtlSetSubbandGains:
        // On a Layer III stream (refLayer 2) the line gains are switched off first, so they don't
        // act on top of the new subband gains.
        if (frames.reference.refLayer == 2) {
            setLayer3Gains(layer3, nullptr, mix.downsampleShift);
        }
        setSubbandGains(mix, static_cast<const float*>(pointer));
        return 0;
    case CtlSetLineGains:
        if (frames.reference.refLayer == 2) {
            setLayer3Gains(layer3, static_cast<const float*>(pointer), mix.downsampleShift);
        } else if (pointer == nullptr) {
            setSubbandGains(mix, nullptr);
        } else {
            const auto* lines = static_cast<const float*>(pointer);
            float gains[32];
            for (int sb = 0; sb < 32; ++sb) {
                long double sum = 0;
                for (int j = 0; j < 18; ++j) {
                    sum += lines[18 * sb + j];
                }
                gains[sb] = static_cast<float>(sum) * (1.0f / 18.0f);
            }
            setSubbandGains(mix, gains);
        }
        return 0;
    case CtlSetQuickSeek: {
        // The caller gets the setting from before the change, so it can restore it later; any
        // nonzero value is stored as 1.
        const int previous = quickSeek;
        quickSeek = value != 0 ? 1 : 0;
        return previous;
    }
    case CtlGetQuickSeek:
        return quickSeek;
    case CtlSetGapless: {
        const int previous = gapless;
        gapless = value != 0 ? 1 : 0;
        return previous;
    }
    default:
        return Stream::control(code, pointer, value);
    }
}

}  // namespace slideshow
