// The input buffer: its reset and its refill from the upstream.

#include "mpeg/frame_input.h"

#include <algorithm>
#include <cstring>

#include "stream/stream.h"

namespace slideshow {

namespace {

// A seekable upstream is topped up only when this little unread input remains.
constexpr int seekableRefillLimit = 2048;

// The refill keeps reading until at least this much input is held or the upstream ends.
constexpr int refillMinimum = 2048;

}  // namespace

void resetInput(FrameInput& input, const Stream& upstream) {
    input.inputSize = FrameInput::inputCapacity;
    input.inputBitPos = 0;
    input.inputFill = 0;
    input.refillLimit =
        (upstream.getFlags() & StreamSeekable) ? seekableRefillLimit : FrameInput::inputCapacity;
}

void refillInput(FrameInput& input, Stream& upstream) {
    if (input.inputBitPos > 8 * input.inputFill) {
        input.inputBitPos = 8 * input.inputFill;
    }
    const int consumed = input.inputBitPos / 8;
    const int remaining = input.inputFill - consumed;
    if (remaining > input.refillLimit) {
        return;
    }
    std::uint8_t* buffer = input.inputBuffer;
    std::memmove(buffer, buffer + consumed, static_cast<std::size_t>(remaining));
    input.inputFill = remaining;
    input.inputBitPos -= 8 * consumed;
    // A read that delivers nothing also ends the loop: an upstream without a length of its
    // own (non-seekable) may never report its end through CtlReadEnded.
    // Nothing is read past the end of the MPEG data (the data chunk of a RIFF/WAVE file).
    int room = input.inputSize - input.inputFill;
    if (input.dataEnd >= 0) {
        room = std::clamp(input.dataEnd - upstream.control(CtlGetPosition, nullptr, 0), 0, room);
    }
    int got = 0;
    while (room > 0) {
        got = upstream.read(buffer + input.inputFill, room);
        if (got > 0) {
            input.inputFill += got;
            room -= got;
        }
        if (got <= 0 || input.inputFill >= refillMinimum ||
            upstream.control(CtlReadEnded, nullptr, 0) != 0) {
            break;
        }
    }
    std::memset(buffer + input.inputFill, 0,
                static_cast<std::size_t>(input.inputSize - input.inputFill));
}

}  // namespace slideshow
