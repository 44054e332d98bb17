#pragma once
// The Layer I and Layer II stage: takes one frame's audio data (allocations, scale factors
// and samples, read from the input at the bit position after the header and CRC) and gives
// its dequantised subband samples; the state is the frame's allocation and scale scratch.

#include <cstdint>

#include "mpeg/frame_header.h"
#include "mpeg/header_reader.h"
#include "mpeg/layer12_tables.h"

namespace slideshow {

struct Layer12State {
    int allocationL1[2][32] = {};
    float scaleL1[2][32] = {};
    const QuantClass* allocationL2[2][32] = {};
    int scfsiL2[2][32] = {};
    float scaleL2[2][3][32] = {};
};

// Subband samples of one block: channel, time slot, subband.
using SubbandBlock = float[2][36][32];

// One Layer I frame into time slots firstSlot .. firstSlot + 11. bitPos is the first bit
// after the header and CRC in input; returns the bit position of the frame's end. A header
// with bitrate index 0 (free format or a failed read) gives 12 silent slots.
int decodeLayer1Frame(Layer12State& state, const FrameHeader& header, const std::uint8_t* input,
                      int bitPos, SubbandBlock& samples, int firstSlot);

// One Layer II frame into all 36 slots, as decodeLayer1Frame.
int decodeLayer2Frame(Layer12State& state, const FrameHeader& header, const std::uint8_t* input,
                      int bitPos, SubbandBlock& samples);

// The blocks of the stream: the frames of one block read from frames, whose first header has
// been read, into samples; the input position is left at the end of the last frame. A Layer I
// block is three frames (a missing one is silent), a Layer II block one.
void decodeLayer1Block(Layer12State& state, FrameReader& frames, SubbandBlock& samples);
void decodeLayer2Block(Layer12State& state, FrameReader& frames, SubbandBlock& samples);

}  // namespace slideshow
