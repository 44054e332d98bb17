// The Xing, Info and VBRI headers that encoders put in the first frame of a stream in place
// of audio.

#include <algorithm>
#include <cstring>

#include "mpeg/vbr_header.h"

#include "mpeg/layer3_side_info.h"

namespace slideshow {

namespace {

std::uint32_t bigEndian(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// A count from a header, kept within the int range.
int countField(const std::uint8_t* p) {
    return static_cast<int>(std::min<std::uint32_t>(bigEndian(p, 4), 0x7FFFFFFF));
}

// The encoder name of a LAME tag: letters, digits and dots ("LAME3.100", "Lavc58.54").
bool looksLikeEncoderName(const std::uint8_t* p) {
    for (int i = 0; i < 4; ++i) {
        const unsigned char c = p[i];
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool readXing(const std::uint8_t* frame, int frameBytes, int at, VbrHeader& out) {
    if (at + 8 > frameBytes) return false;
    const std::uint8_t* p = frame + at;
    const bool xing = std::memcmp(p, "Xing", 4) == 0;
    if (!xing && std::memcmp(p, "Info", 4) != 0) return false;
    const std::uint32_t flags = bigEndian(p + 4, 4);
    int pos = at + 8;
    VbrHeader v;
    v.kind = xing ? VbrHeader::Kind::Xing : VbrHeader::Kind::Info;
    if (flags & 1) {
        if (pos + 4 > frameBytes) return false;
        v.frames = countField(frame + pos);
        pos += 4;
    }
    if (flags & 2) {
        if (pos + 4 > frameBytes) return false;
        v.bytes = countField(frame + pos);
        pos += 4;
    }
    if (flags & 4) {
        if (pos + 100 > frameBytes) return false;
        std::memcpy(v.toc, frame + pos, 100);
        v.hasToc = true;
        pos += 100;
    }
    if (flags & 8) pos += 4;  // quality
    // The LAME tag: 9 bytes of encoder name, then at offset 21 the 12-bit delay and padding.
    if (pos + 24 <= frameBytes && looksLikeEncoderName(frame + pos)) {
        const std::uint8_t* d = frame + pos + 21;
        v.encoderDelay = (d[0] << 4) | (d[1] >> 4);
        v.encoderPadding = ((d[1] & 0x0F) << 8) | d[2];
    }
    out = v;
    return true;
}

bool readVbri(const std::uint8_t* frame, int frameBytes, VbrHeader& out) {
    constexpr int at = 36;  // always 32 bytes after the header
    if (at + 26 > frameBytes || std::memcmp(frame + at, "VBRI", 4) != 0) return false;
    const std::uint8_t* p = frame + at;
    VbrHeader v;
    v.kind = VbrHeader::Kind::Vbri;
    v.bytes = countField(p + 10);
    v.frames = countField(p + 14);
    const int entries = static_cast<int>(bigEndian(p + 18, 2));
    const int scale = static_cast<int>(bigEndian(p + 20, 2));
    const int entryBytes = static_cast<int>(bigEndian(p + 22, 2));
    const int framesPerEntry = static_cast<int>(bigEndian(p + 24, 2));
    const int table = at + 26;
    if (entries > 0 && entryBytes >= 1 && entryBytes <= 4 && framesPerEntry > 0 &&
        v.bytes > 0 && v.frames > 0 && table + entries * entryBytes <= frameBytes) {
        // Each entry is the byte length of framesPerEntry frames: turn the running sums into
        // the Xing form, a byte fraction at each percent of the frames.
        double position = 0;
        int done = 0;  // entries summed into position
        for (int i = 0; i < 100; ++i) {
            const double wanted = v.frames * (i / 100.0) / framesPerEntry;
            while (done < entries && done + 1 <= wanted) {
                position += static_cast<double>(bigEndian(frame + table + done * entryBytes,
                                                          entryBytes)) * scale;
                ++done;
            }
            double at = position;
            if (done < entries) {
                at += (wanted - done) *
                      static_cast<double>(bigEndian(frame + table + done * entryBytes,
                                                    entryBytes)) * scale;
            }
            v.toc[i] = static_cast<std::uint8_t>(std::clamp(at * 256.0 / v.bytes, 0.0, 255.0));
        }
        v.hasToc = true;
    }
    out = v;
    return true;
}

}  // namespace

bool readVbrHeader(const std::uint8_t* frame, int frameBytes, const FrameHeader& h,
                   VbrHeader& out) {
    if (!decodableHeader(h) || h.layer != 2) return false;
    const int at = 4 + layer3SideInfoBytes(h.versionShift, h.mode);
    return readXing(frame, frameBytes, at, out) ||
           (h.crcPresent && readXing(frame, frameBytes, at + 2, out)) ||
           readVbri(frame, frameBytes, out);
}

}  // namespace slideshow
