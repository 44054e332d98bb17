// Layer II: one frame of 12 granules of 3 time slots makes one block.

#include <algorithm>
#include <iterator>
#include <array>
#include <bit>
#include <cstring>
#include <cstdint>

#include "mpeg/layer12.h"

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
// c mod L, (c / L) mod L and c / L^2, each less the class's offset, as floats ready to be
// scaled. Built at compile time.
struct GroupedValues {
    float v[3];
};
template <int Levels, int Codes>
constexpr std::array<GroupedValues, Codes> makeGroupedValues() {
    std::array<GroupedValues, Codes> table{};
    for (int code = 0; code < Codes; ++code) {
        int c = code;
        for (int j = 0; j < 3; ++j) {
            table[static_cast<std::size_t>(code)].v[j] =
                static_cast<float>(c % Levels - (Levels - 1) / 2);
            c /= Levels;
        }
    }
    return table;
}
constexpr auto grouped3 = makeGroupedValues<3, 32>();
constexpr auto grouped5 = makeGroupedValues<5, 128>();
constexpr auto grouped9 = makeGroupedValues<9, 1024>();

const GroupedValues* groupedValues(const QuantClass& q) {
    switch (q.groupLevels) {
    case 3: return grouped3.data();
    case 5: return grouped5.data();
    case 9: return grouped9.data();
    default: return nullptr;
    }
}

// Three codes of n (3..16) bits at position, from one big-endian 8-byte word: 3n plus the
// 7 bits of the position within its byte fit. The frame buffers have 8 bytes of room after
// their data.
inline void readThreeCodes(const std::uint8_t* bytes, int& position, int n, unsigned* c) {
    std::uint64_t word;
    std::memcpy(&word, bytes + (position >> 3), 8);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    word <<= position & 7;
    c[0] = static_cast<unsigned>(word >> (64 - n));
    c[1] = static_cast<unsigned>((word << n) >> (64 - n));
    c[2] = static_cast<unsigned>((word << 2 * n) >> (64 - n));
    position += 3 * n;
}

// One coded subband of a frame, in the order of the bitstream: the same in all 12 granules.
struct SampleCode {
    const GroupedValues* groups;  // a grouped class's values, or null: three codes
    int codeBits;
    int codeOffset;
    int sb;
    int channel;  // 0 or 1, or 2: one code for both channels (above the joint-stereo bound)
};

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
    const int frameEnd = bitPos - 32 - (header.crcPresent ? 16 : 0) + 8 * frameBytes(header);

    auto read = [input, &bitPos](int n) { return readBitsAt(input, bitPos, n); };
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

    SampleCode codes[64];
    int count = 0;
    for (int sb = 0; sb < bound; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            if (const QuantClass* q = state.allocationL2[ch][sb]) {
                codes[count++] = {groupedValues(*q), q->codeBits, q->codeOffset, sb, ch};
            }
        }
    }
    for (int sb = bound; sb < sblimit; ++sb) {
        if (const QuantClass* q = state.allocationL2[0][sb]) {
            codes[count++] = {groupedValues(*q), q->codeBits, q->codeOffset, sb, 2};
        }
    }
    // Subbands without samples stay zero.
    for (auto& channel : subbandSamples) {
        for (auto& slot : channel) {
            std::fill(std::begin(slot), std::end(slot), 0.0f);
        }
    }
    // Allocations whose samples need more bits than the frame holds were damaged: what they
    // would give is noise, and the frame stays silent.
    int sampleBits = 0;
    for (int i = 0; i < count; ++i) {
        sampleBits += 12 * (codes[i].groups != nullptr ? codes[i].codeBits : 3 * codes[i].codeBits);
    }
    if (bitPos + sampleBits > frameEnd) {
        return frameEnd;
    }

    // The samples are read with a local copy of the bit position, which the compiler keeps
    // in a register.
    int position = bitPos;
    for (int g = 0; g < 12; ++g) {
        const int part = g / 4;
        float(*slots0)[32] = &subbandSamples[0][3 * g];
        float(*slots1)[32] = &subbandSamples[1][3 * g];
        for (int i = 0; i < count; ++i) {
            const SampleCode& code = codes[i];
            float v[3];
            if (code.groups != nullptr) {
                const GroupedValues& values =
                    code.groups[readBitsAt(input, position, code.codeBits)];
                v[0] = values.v[0];
                v[1] = values.v[1];
                v[2] = values.v[2];
            } else {
                unsigned c[3];
                readThreeCodes(input, position, code.codeBits, c);
                for (int j = 0; j < 3; ++j) {
                    v[j] = static_cast<float>(static_cast<int>(c[j]) - code.codeOffset);
                }
            }
            const int sb = code.sb;
            if (code.channel != 1) {
                const float scale = state.scaleL2[0][part][sb];
                for (int j = 0; j < 3; ++j) slots0[j][sb] = v[j] * scale;
            }
            if (code.channel != 0) {
                const float scale = state.scaleL2[1][part][sb];
                for (int j = 0; j < 3; ++j) slots1[j][sb] = v[j] * scale;
            }
        }
    }
    return frameEnd;
}

void decodeLayer2Block(Layer12State& state, FrameReader& frames, SubbandBlock& samples) {
    frames.input.inputBitPos = decodeLayer2Frame(state, frames.header, frames.input.inputBuffer,
                                                 frames.input.inputBitPos, samples);
}

}  // namespace slideshow
