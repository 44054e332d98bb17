// The frame header's parse and length rule.

#include "mpeg/frame_header.h"

namespace slideshow {

void readHeaderFields(BitReader& bits, FrameHeader& header) {
    header.versionShift = versionShiftTable[readBits(bits, 2)];
    header.layer = 3 - static_cast<int>(readBits(bits, 2));
    header.crcPresent = readBit(bits) == 0 ? 1 : 0;
    header.bitrateIndex = static_cast<int>(readBits(bits, 4));
    header.sampleRateIndex = static_cast<int>(readBits(bits, 2));
    header.padding = static_cast<int>(readBit(bits));
    readBit(bits);  // private bit
    header.mode = static_cast<int>(readBits(bits, 2));
    header.modeExtension = static_cast<int>(readBits(bits, 2));
    readBits(bits, 4);  // copyright, original, emphasis
}

bool decodableHeader(const FrameHeader& h) {
    return h.versionShift != 3 && h.layer != 3 && !(h.versionShift == 2 && h.layer != 2) &&
           h.sampleRateIndex != 3 && h.bitrateIndex != 0 && h.bitrateIndex != 15;
}

int headerSampleRate(const FrameHeader& h) {
    if (h.versionShift == 3) return 0;
    return sampleRateTable[h.sampleRateIndex & 3] >> h.versionShift;
}

int headerBitrate(const FrameHeader& h) {
    if (h.versionShift == 3 || h.layer == 3) return 0;
    return bitrateTable[(h.versionShift != 0 ? 3 : 0) + h.layer][h.bitrateIndex & 15] * 1000;
}

int frameSamples(const FrameHeader& h) {
    if (h.layer == 0) return 384;
    return h.layer == 1 || h.versionShift == 0 ? 1152 : 576;
}

int frameBytes(const FrameHeader& h) {
    if (!decodableHeader(h)) return 0;
    const long long rate = headerSampleRate(h);
    const long long bitrate = headerBitrate(h);
    // A slot is 4 bytes in Layer I, 1 byte otherwise; the padding adds one slot.
    if (h.layer == 0) return static_cast<int>((12 * bitrate / rate + h.padding) * 4);
    return static_cast<int>(frameSamples(h) / 8 * bitrate / rate + h.padding);
}

bool parseHeaderBytes(const std::uint8_t* bytes, FrameHeader& header) {
    header = FrameHeader{};
    if (bytes[0] != 0xFF || bytes[1] < 0xE0) return false;
    // The four bytes plus three of zeros: the bit reader fetches whole words.
    const std::uint8_t word[8] = {bytes[0], bytes[1], bytes[2], bytes[3]};
    int position = 11;
    BitReader bits{word, &position};
    readHeaderFields(bits, header);
    return decodableHeader(header);
}

}  // namespace slideshow
