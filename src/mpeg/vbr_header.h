#pragma once
// The VBR header stage: takes the first frame of a stream and gives its Xing, Info or VBRI
// header (frame and byte counts, seek table, a LAME tag's encoder delay and padding).

#include <cstdint>

#include "mpeg/frame_header.h"

namespace slideshow {

// A Xing, Info or VBRI header in the first frame of a stream: that frame carries no audio.
struct VbrHeader {
    enum class Kind { None, Xing, Info, Vbri };
    Kind kind = Kind::None;
    int frames = 0;          // audio frames after the header frame; 0 when not given
    int bytes = 0;           // bytes from the header frame to the end of the audio; 0 unknown
    bool hasToc = false;
    // Byte position at each percent of the playing time, in 256ths of bytes, counted from the
    // header frame (VBRI tables are converted to this form).
    std::uint8_t toc[100] = {};
    // From a LAME tag: samples the encoder added at the start and at the end; -1 unknown.
    int encoderDelay = -1;
    int encoderPadding = -1;
};
// Reads the header in the frame of frameBytes bytes at frame (a Layer III frame whose header
// is h); returns false when it holds none.
bool readVbrHeader(const std::uint8_t* frame, int frameBytes, const FrameHeader& h,
                   VbrHeader& out);

}  // namespace slideshow
