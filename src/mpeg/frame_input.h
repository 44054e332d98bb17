#pragma once
// The input buffer stage: takes compressed bytes from the upstream Stream and gives a window
// of them with a bit position, refilled as the position advances, zero after the data.

#include <cstdint>

namespace slideshow {

class Stream;

struct FrameInput {
    // Compressed input held at once.
    static constexpr int inputCapacity = 16384;
    // Zero bytes after the buffer: a damaged frame can make the layer decoders read up to
    // about 4.5 KiB past the header that started it before the position is set to the
    // frame's end, and the bit reader always fetches three bytes.
    static constexpr int inputGuard = 8192;

    int inputSize = inputCapacity;
    int inputFill = 0;
    int inputBitPos = 0;
    int refillLimit = inputCapacity;
    int dataEnd = -1;  // upstream offset where the MPEG data ends; -1 at the upstream's end
    // 1 when the last header read was found after bytes were passed over (a damaged frame,
    // foreign data): what the frames in between carried is lost.
    int headerAfterGap = 0;
    std::uint8_t inputBuffer[inputCapacity + inputGuard] = {};
};

// Empties the buffer for a new upstream (or a new position in it); a seekable upstream is
// then topped up only when little unread input remains.
void resetInput(FrameInput& input, const Stream& upstream);

// Drops the bytes before the position and reads more when little is left, up to dataEnd;
// zeroes the buffer after the data. A position past the data is set to its end.
void refillInput(FrameInput& input, Stream& upstream);

}  // namespace slideshow
