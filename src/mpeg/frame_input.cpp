// The input side of the decoder: the compressed-input buffer and its refill, the sync search
// and the reading of frame headers against the first header of the stream.

#include <algorithm>
#include <cstring>

#include "mpeg/mpeg_audio_decoder.h"

namespace slideshow {

namespace {

// A seekable upstream is topped up only when this little unread input remains.
constexpr int seekableRefillLimit = 2048;

// The refill keeps reading until at least this much input is held or the upstream ends.
constexpr int refillMinimum = 2048;

// Joint stereo counts as stereo when headers are compared.
int modeClass(int mode) { return mode == 1 ? 0 : mode; }

}  // namespace

// Whether four bytes that begin with a sync could be an acceptable header: a known version
// and layer, a bitrate index other than 0 and 15, and a sample-rate index other than 3; once
// the stream has a reference, also its version, layer and sample rate. (A stray 0xFF before
// an MPEG-2.5 header FF E3 reads as a plausible Layer I header; only the reference tells.)
bool MpegAudioDecoder::plausibleHeader(const std::uint8_t* bytes) const {
    const int versionBits = (bytes[1] >> 3) & 3;
    const int layerBits = (bytes[1] >> 1) & 3;
    const int bitrateIndex = bytes[2] >> 4;
    const int sampleRateIndex = (bytes[2] >> 2) & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
        sampleRateIndex == 3) {
        return false;
    }
    return !syncWantsReference ||
           (versionShiftTable[versionBits] == refVersionShift && 3 - layerBits == refLayer &&
            sampleRateIndex == refSampleRateIndex);
}

void MpegAudioDecoder::resetInput() {
    inputSize = inputCapacity;
    inputBitPos = 0;
    inputFill = 0;
    refillLimit = (upstream->getFlags() & StreamSeekable) ? seekableRefillLimit : inputCapacity;
}

void MpegAudioDecoder::refillInput() {
    if (inputBitPos > 8 * inputFill) {
        inputBitPos = 8 * inputFill;
    }
    const int consumed = inputBitPos / 8;
    const int remaining = inputFill - consumed;
    if (remaining > refillLimit) {
        return;
    }
    std::memmove(inputBuffer, inputBuffer + consumed, static_cast<std::size_t>(remaining));
    inputFill = remaining;
    inputBitPos -= 8 * consumed;
    // A read that delivers nothing also ends the loop: an upstream without a length of its
    // own (non-seekable) may never report its end through CtlReadEnded.
    // Nothing is read past the end of the MPEG data (the data chunk of a RIFF/WAVE file).
    int room = inputSize - inputFill;
    if (upstreamEnd >= 0) {
        room = std::clamp(upstreamEnd - upstream->control(CtlGetPosition, nullptr, 0), 0, room);
    }
    int got = 0;
    while (room > 0) {
        got = upstream->read(inputBuffer + inputFill, room);
        if (got > 0) {
            inputFill += got;
            room -= got;
        }
        if (got <= 0 || inputFill >= refillMinimum ||
            upstream->control(CtlReadEnded, nullptr, 0) != 0) {
            break;
        }
    }
    std::memset(inputBuffer + inputFill, 0, static_cast<std::size_t>(inputSize - inputFill));
}

bool MpegAudioDecoder::findSync() {
    inputBitPos = (inputBitPos + 7) & ~7;
    for (;;) {
        refillInput();
        if (inputFill < 4) {
            return false;
        }
        int b = inputBitPos / 8;
        while (b + 1 < inputFill && !(inputBuffer[b] == 0xFF && inputBuffer[b + 1] >= 0xE0)) {
            ++b;
        }
        if (b + 1 >= inputFill) {
            // The last byte is looked at again, with its successor, after the refill.
            inputBitPos = 8 * b;
            continue;
        }
        // In a run of sync patterns the header starts at the last 0xFF, unless an earlier
        // position already holds a plausible header: a Layer I frame at 448 kbit/s without CRC
        // begins FF FF Ex, and stepping to its second byte would lose every such frame.
        while (b + 2 < inputFill && inputBuffer[b + 1] == 0xFF && inputBuffer[b + 2] >= 0xE0 &&
               !plausibleHeader(inputBuffer + b)) {
            ++b;
        }
        inputBitPos = 8 * (b + 1) + 3;
        refillInput();
        return true;
    }
}

bool MpegAudioDecoder::readHeader(bool makeReference) {
    syncWantsReference = !makeReference;
    for (;;) {
        if (!findSync()) {
            header.bitrateIndex = 0;
            return false;
        }
        bitBase = inputBuffer;
        bitCursor = &inputBitPos;

        header.versionShift = versionShiftTable[readBits(2)];
        header.layer = 3 - static_cast<int>(readBits(2));
        header.crcPresent = readBit() == 0 ? 1 : 0;
        header.bitrateIndex = static_cast<int>(readBits(4));
        header.sampleRateIndex = static_cast<int>(readBits(2));
        header.padding = static_cast<int>(readBit());
        readBit();  // private bit
        header.mode = static_cast<int>(readBits(2));
        header.modeExtension = static_cast<int>(readBits(2));
        readBits(4);  // copyright, original, emphasis

        if (makeReference) {
            firstBitrateIndex = header.bitrateIndex;
            refVersionShift = header.versionShift;
            refLayer = header.layer;
            refSampleRateIndex = header.sampleRateIndex;
            refModeClass = modeClass(header.mode);
        }
        const bool accepted = header.versionShift == refVersionShift && header.layer == refLayer &&
                              header.bitrateIndex != 0 && header.bitrateIndex != 15 &&
                              header.sampleRateIndex == refSampleRateIndex &&
                              header.sampleRateIndex != 3 &&
                              modeClass(header.mode) == refModeClass;
        if (accepted) {
            bitrateVaried |= header.bitrateIndex != firstBitrateIndex ? 1 : 0;
            if (header.crcPresent) {
                readBits(16);
            }
            return true;
        }
        // The reserved sample-rate index 3 is never accepted: it has no rate to divide by.
        // Resume the search at the third byte of the rejected header.
        inputBitPos -= 20;
    }
}

}  // namespace slideshow
