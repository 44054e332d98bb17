#pragma once
// What a stream of MPEG audio holds, found by decoding all of it as a player would: format,
// whether the bitrate varies, and the real length. The tools print it.

#include <string>

#include "mpeg/frame_header.h"

namespace slideshow {

class Stream;

struct StreamSummary {
    bool decodable = false;
    ProbeFailure failure = ProbeFailure::None;  // why it was refused
    int layer = 0;         // 0..2 for Layers I..III
    int versionShift = 0;  // 0 MPEG-1, 1 MPEG-2, 2 MPEG-2.5
    int sampleRate = 0;    // of the PCM
    int channels = 0;
    int bitrate = 0;       // bit/s: from a Xing/VBRI header's byte and frame counts, else the
                           // probe's (the first frame's, or the mean of the first few)
    bool vbr = false;      // a Xing or VBRI header, or frames of different bitrates
    // The length came from a Xing/Info/VBRI frame count (else only decoding gives it).
    VbrHeader::Kind header = VbrHeader::Kind::None;
    bool lengthFromHeader = false;
    int encoderDelay = -1;    // from a LAME tag
    int encoderPadding = -1;
    bool gaplessTrimmed = false;
    long long samples = 0;    // per channel, all the decoder delivers
    long long reportedBytes = 0;  // the decoder's length when opened: exact or an estimate
};

// Decodes the whole stream with 16-bit samples, full rate and its own channels; gapless
// selects the trim of a LAME tag's delay and padding.
StreamSummary summariseStream(Stream& stream, bool gapless);

// One line for the user, e.g. "MPEG-1 Layer III, 44100 Hz, 2 channels, VBR, 12.345 s
// (544404 samples, length from the Xing header)"; the refusal's reason when not decodable.
std::string describeSummary(const StreamSummary& summary);

const char* mpegVersionName(int versionShift);

}  // namespace slideshow
