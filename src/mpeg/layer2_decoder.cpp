// Layer II: one frame of 12 granules of 3 time slots makes one block.

#include <algorithm>
#include <array>
#include <cstdint>

#include "mpeg/layer12.h"
#include "mpeg/mpeg_audio_decoder.h"

namespace slideshow {

int layer2AllocTableIndex(const FrameHeader& header, int channels) {
    if (header.versionShift != 0) {
        return 4;
    }
    const int perChannel = bitrateTable[1][header.bitrateIndex] / channels;
    const int rateIndex = header.sampleRateIndex;  // 0 = 44.1, 1 = 48, 2 = 32 kHz
    if ((perChannel >= 56 && perChannel <= 80) || (rateIndex == 1 && perChannel >= 56)) {
        return 0;
    }
    if (rateIndex != 1 && perChannel >= 96) {
        return 1;
    }
    return rateIndex == 2 || perChannel > 48 ? 3 : 2;
}

namespace {

// The three values of every grouped code, for 3, 5 and 9 levels: code c holds
// c mod L, (c / L) mod L and c / L^2, each less the class's offset. Built at compile time.
struct GroupedValues {
    std::int8_t v[3];
};
template <int Levels, int Codes>
constexpr std::array<GroupedValues, Codes> makeGroupedValues() {
    std::array<GroupedValues, Codes> table{};
    for (int code = 0; code < Codes; ++code) {
        int c = code;
        for (int j = 0; j < 3; ++j) {
            table[static_cast<std::size_t>(code)].v[j] =
                static_cast<std::int8_t>(c % Levels - (Levels - 1) / 2);
            c /= Levels;
        }
    }
    return table;
}
constexpr auto grouped3 = makeGroupedValues<3, 32>();
constexpr auto grouped5 = makeGroupedValues<5, 128>();
constexpr auto grouped9 = makeGroupedValues<9, 1024>();

// Reads the three samples of one class into v.
template <typename Reader>
inline void readTriple(Reader& readBits, const QuantClass& q, int v[3]) {
    if (q.groupLevels != 0) {
        const unsigned c = readBits(q.codeBits);
        const GroupedValues& g = q.groupLevels == 3   ? grouped3[c]
                                 : q.groupLevels == 5 ? grouped5[c]
                                                      : grouped9[c];
        v[0] = g.v[0];
        v[1] = g.v[1];
        v[2] = g.v[2];
    } else {
        for (int j = 0; j < 3; ++j) {
            v[j] = static_cast<int>(readBits(q.codeBits)) - q.codeOffset;
        }
    }
}

}  // namespace

int decodeLayer2Frame(Layer12State& state, const FrameHeader& header, const std::uint8_t* input,
                      int bitPos, SubbandBlock& subbandSamples) {
    if (header.bitrateIndex == 0) {
        for (auto& channel : subbandSamples) {
            for (auto& slot : channel) {
                std::fill(std::begin(slot), std::end(slot), 0.0f);
            }
        }
        return bitPos;
    }
    const int rate = sampleRateTable[header.sampleRateIndex] >> header.versionShift;
    const int bitrate = bitrateTable[header.versionShift != 0 ? 4 : 1][header.bitrateIndex];
    const int frameEnd = bitPos - 32 - (header.crcPresent ? 16 : 0) +
                         8 * (144000 * bitrate / rate + header.padding);

    auto read = [input, &bitPos](int n) { return readFrameBits(input, bitPos, n); };
    const int channels = header.mode == 3 ? 1 : 2;
    const Layer2AllocTable& table = layer2AllocTables[layer2AllocTableIndex(header, channels)];
    const int sblimit = table.sblimit;
    // Below the bound each channel has its own allocation and samples; at and above it the
    // two channels share them (joint stereo).
    const int bound =
        channels == 1 ? sblimit
                      : std::min(header.mode == 1 ? 4 * header.modeExtension + 4 : 32, sblimit);

    for (int sb = 0; sb < sblimit; ++sb) {
        const int nbal = table.nbal[sb];
        state.allocationL2[0][sb] = table.classes[sb][read(nbal)];
        if (channels == 2) {
            state.allocationL2[1][sb] =
                sb < bound ? table.classes[sb][read(nbal)] : state.allocationL2[0][sb];
        }
    }
    for (int sb = 0; sb < sblimit; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            if (state.allocationL2[ch][sb] != nullptr) {
                state.scfsiL2[ch][sb] = static_cast<int>(read(2));
            }
        }
    }
    for (int sb = 0; sb < sblimit; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            const QuantClass* q = state.allocationL2[ch][sb];
            if (q == nullptr) {
                continue;
            }
            int index[3];
            switch (state.scfsiL2[ch][sb]) {
            case 0:
                index[0] = static_cast<int>(read(6));
                index[1] = static_cast<int>(read(6));
                index[2] = static_cast<int>(read(6));
                break;
            case 1:
                index[0] = index[1] = static_cast<int>(read(6));
                index[2] = static_cast<int>(read(6));
                break;
            case 2:
                index[0] = index[1] = index[2] = static_cast<int>(read(6));
                break;
            default:
                index[0] = static_cast<int>(read(6));
                index[1] = index[2] = static_cast<int>(read(6));
                break;
            }
            for (int part = 0; part < 3; ++part) {
                state.scaleL2[ch][part][sb] = scaleFactorTable[index[part]] * q->levelFactor;
            }
        }
    }

    // The samples are read with a local copy of the bit position, which the compiler keeps
    // in a register.
    int position = bitPos;
    auto reader = [input, &position](int n) { return readFrameBits(input, position, n); };
    for (int g = 0; g < 12; ++g) {
        const int part = g / 4;
        float(*slots0)[32] = &subbandSamples[0][3 * g];
        float(*slots1)[32] = &subbandSamples[1][3 * g];
        for (int sb = 0; sb < bound; ++sb) {
            for (int ch = 0; ch < channels; ++ch) {
                float(*slots)[32] = ch == 0 ? slots0 : slots1;
                const QuantClass* q = state.allocationL2[ch][sb];
                if (q == nullptr) {
                    slots[0][sb] = slots[1][sb] = slots[2][sb] = 0.0f;
                    continue;
                }
                int v[3];
                readTriple(reader, *q, v);
                const float scale = state.scaleL2[ch][part][sb];
                for (int j = 0; j < 3; ++j) {
                    slots[j][sb] = static_cast<float>(v[j]) * scale;
                }
            }
        }
        for (int sb = bound; sb < sblimit; ++sb) {
            const QuantClass* q = state.allocationL2[0][sb];
            if (q == nullptr) {
                for (int j = 0; j < 3; ++j) {
                    slots0[j][sb] = slots1[j][sb] = 0.0f;
                }
                continue;
            }
            int v[3];
            readTriple(reader, *q, v);
            const float scale0 = state.scaleL2[0][part][sb];
            const float scale1 = state.scaleL2[1][part][sb];
            for (int j = 0; j < 3; ++j) {
                slots0[j][sb] = static_cast<float>(v[j]) * scale0;
                slots1[j][sb] = static_cast<float>(v[j]) * scale1;
            }
        }
        for (int j = 0; j < 3; ++j) {
            std::fill(slots0[j] + sblimit, slots0[j] + 32, 0.0f);
            std::fill(slots1[j] + sblimit, slots1[j] + 32, 0.0f);
        }
    }
    return frameEnd;
}

void MpegAudioDecoder::decodeLayer2Block() {
    inputBitPos = decodeLayer2Frame(layer12, header, inputBuffer, inputBitPos, subbandSamples);
}

}  // namespace slideshow
