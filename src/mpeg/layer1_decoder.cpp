// Layer I: three frames of 12 time slots make one block.

#include <algorithm>
#include <iterator>

#include "mpeg/layer12.h"

namespace slideshow {

void decodeLayer1Block(Layer12State& state, FrameReader& frames, SubbandBlock& samples) {
    for (int p = 0; p < 3; ++p) {
        if (p > 0) {
            readNextHeader(frames, false);  // a failure leaves bitrateIndex 0: the frame is silent
        }
        // The returned position is stored before the next header is read, so each read starts at
        // the previous frame's end. Frame p = 2 fills slots 24 to 35.
        frames.input.inputBitPos = decodeLayer1Frame(state, frames.header, frames.input.inputBuffer,
                                                     frames.input.inputBitPos, samples, 12 * p);
    }
}

int decodeLayer1Frame(Layer12State& state, const FrameHeader& header, const std::uint8_t* input,
                      int bitPos, SubbandBlock& subbandSamples, int firstSlot) {
    if (header.bitrateIndex == 0) {
        for (auto& channel : subbandSamples) {
            for (int s = firstSlot; s < firstSlot + 12; ++s) {
                std::fill(std::begin(channel[s]), std::end(channel[s]), 0.0f);
            }
        }
        return bitPos;
    }
    // Steps back over the 32 header bits and the CRC to the frame's start, then adds the frame
    // length. It must be worked out before the reads below advance bitPos; returning it skips
    // whatever the samples leave unread.
    const int frameEnd = bitPos - 32 - (header.crcPresent ? 16 : 0) + 8 * frameBytes(header);

    auto read = [input, &bitPos](int n) { return readBitsAt(input, bitPos, n); };
    const int channels = header.mode == 3 ? 1 : 2;
    // Below the bound each channel has its own allocation and samples; at and above it the
    // two channels share them (joint stereo). A single channel has everything below it.
    const int bound = header.mode == 1 ? 4 * header.modeExtension + 4 : 32;

    for (int sb = 0; sb < 32; ++sb) {
        state.allocationL1[0][sb] = static_cast<int>(read(4));
        if (channels == 2) {
            // A shared allocation is copied to channel 1 because the scale factors stay separate:
            // the next loop reads one per channel even above the bound.
            state.allocationL1[1][sb] =
                sb < bound ? static_cast<int>(read(4)) : state.allocationL1[0][sb];
        }
    }
    for (int sb = 0; sb < 32; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            const int c = state.allocationL1[ch][sb];
            // Allocation 0 has no scale factor in the stream. The old entry in scaleL1 stays, but
            // the sample loops test the allocation before using it.
            if (c != 0) {
                state.scaleL1[ch][sb] = scaleFactorTable[read(6)] * layer1Factors[c];
            }
        }
    }

    for (int s = 0; s < 12; ++s) {
        float* out0 = subbandSamples[0][firstSlot + s];
        float* out1 = subbandSamples[1][firstSlot + s];
        const int ownLimit = channels == 2 ? bound : 32;
        for (int sb = 0; sb < ownLimit; ++sb) {
            for (int ch = 0; ch < channels; ++ch) {
                const int c = state.allocationL1[ch][sb];
                float value = 0.0f;
                if (c != 0) {
                    // Allocation c takes c + 1 bits per sample, shifted to centre on zero: with c
                    // = 2, the 3-bit codes 0 to 6 become -3 to 3.
                    const int v = static_cast<int>(read(c + 1)) + 1 - (1 << c);
                    value = static_cast<float>(v) * state.scaleL1[ch][sb];
                }
                (ch == 0 ? out0 : out1)[sb] = value;
            }
        }
        // With a single channel ownLimit is 32, so this loop does not run and channel 1's slots
        // are left as they were.
        for (int sb = ownLimit; sb < 32; ++sb) {
            const int c = state.allocationL1[0][sb];
            if (c != 0) {
                // One code is read for both channels, and each applies its own scale.
                const float v = static_cast<float>(static_cast<int>(read(c + 1)) + 1 - (1 << c));
                out0[sb] = v * state.scaleL1[0][sb];
                out1[sb] = v * state.scaleL1[1][sb];
            } else {
                out0[sb] = 0.0f;
                out1[sb] = 0.0f;
            }
        }
    }
    return frameEnd;
}

}  // namespace slideshow
