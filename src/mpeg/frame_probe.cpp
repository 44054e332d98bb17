// The probe that finds where the MPEG audio of a stream begins before it is decoded.

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "mpeg/frame_probe.h"
#include "mpeg/id3_tags.h"
#include "stream/stream.h"

namespace slideshow {

namespace {

// Frames that must follow one another for a stream to be accepted (fewer when it ends).
constexpr int probeFrames = 8;

// Beyond the search, room for eight of the longest frames (1729 bytes: Layer II at
// 384 kbit/s and 32 kHz, padded) that begin near its end.
constexpr int probeWindowBytes = probeSearchBytes + 16384;

// After a damaged frame the next one begins within two of the longest frames.
constexpr int resyncBytes = 2 * 1729;

// Joint stereo counts as stereo when headers are compared, as in the decoder.
int modeClass(int mode) { return mode == 1 ? 0 : mode; }

// Whether the bytes at p hold a decodable header like ref; h receives it.
bool consistent(const std::uint8_t* p, const FrameHeader& ref, FrameHeader& h) {
    return parseHeaderBytes(p, h) && h.versionShift == ref.versionShift && h.layer == ref.layer &&
           h.sampleRateIndex == ref.sampleRateIndex && modeClass(h.mode) == modeClass(ref.mode);
}

// Steps over the ID3v2 tags at the start of the stream: a seekable stream is left at their
// end, a non-seekable one has them read (consumed counts the bytes). Returns the offset of
// their end, or -1 when a tag runs past the end of the stream.
long long stepOverId3Tags(Stream& stream, bool seekable, int& consumed) {
    long long at = 0;
    const long long length = seekable ? stream.control(CtlGetLength, nullptr, 0) : 0;
    for (;;) {
        std::uint8_t head[id3HeaderBytes];
        if (stream.peek(head, sizeof head) < static_cast<int>(sizeof head)) return at;
        const long long tag = static_cast<long long>(id3TagBytes(head));
        if (tag == 0) return at;
        if (seekable) {
            if (at + tag > length) return -1;
            at += tag;
            stream.seek(static_cast<int>(at));
        } else {
            if (at + tag > 0x7FFFFFFF) return -1;
            const int got = stream.read(nullptr, static_cast<int>(tag));
            consumed += got;
            at += got;
            if (got < tag) return -1;
        }
    }
}

// The span of a RIFF/WAVE file's data chunk when its format is MPEG audio (tag 0x0050 or
// 0x0055). Returns false when the window holds no RIFF/WAVE file; isMpeg tells the format.
bool riffData(const std::uint8_t* w, int n, int& begin, int& end, bool& isMpeg) {
    if (n < 12 || std::memcmp(w, "RIFF", 4) != 0 || std::memcmp(w + 8, "WAVE", 4) != 0) {
        return false;
    }
    isMpeg = false;
    int formatTag = -1;
    long long at = 12;
    while (at + 8 <= n) {
        const std::uint8_t* c = w + at;
        const long long size =
            c[4] | (c[5] << 8) | (c[6] << 16) | (static_cast<long long>(c[7]) << 24);
        if (std::memcmp(c, "fmt ", 4) == 0 && at + 10 <= n) {
            formatTag = c[8] | (c[9] << 8);
        } else if (std::memcmp(c, "data", 4) == 0) {
            isMpeg = formatTag == 0x0050 || formatTag == 0x0055;
            begin = static_cast<int>(at + 8);
            end = static_cast<int>(std::min<long long>(at + 8 + size, 0x7FFFFFFF));
            return true;
        }
        at += 8 + size + (size & 1);
    }
    begin = end = n;
    return true;
}

// The frames a walk passed, with their bitrates.
struct Walk {
    int frames = 0;
    int bitrates[probeFrames] = {};
};

// Follows the frames from the header at start. Accepted when eight consistent frames follow
// one another, with at most one damaged frame stepped over after the first pair; or when
// fewer frames fill the data up to its end or to a trailing tag. end is where the data ends;
// whole says whether it is the stream's real end or only the end of the window.
bool walkFrames(const std::uint8_t* w, int start, int end, bool whole, Walk& walk) {
    FrameHeader ref;
    parseHeaderBytes(w + start, ref);
    int pos = start;
    FrameHeader h = ref;
    int links = 0;
    bool stepped = false;
    walk = Walk{};
    for (;;) {
        walk.bitrates[walk.frames++] = headerBitrate(h);
        if (walk.frames >= probeFrames) return true;
        const long long next = static_cast<long long>(pos) + frameBytes(h);
        if (next == end) return whole || links >= 1;
        if (next + 4 > end) return links >= 1 || (whole && next <= end);
        FrameHeader n;
        if (consistent(w + next, ref, n)) {
            pos = static_cast<int>(next);
            h = n;
            ++links;
            continue;
        }
        if (startsTrailingTag({w + next, static_cast<std::size_t>(end - next)})) return true;
        // The first frame must be confirmed by the next; later, one damaged frame is stepped
        // over the way the decoder resynchronises: at the next consistent header.
        if (links == 0 || stepped) return false;
        stepped = true;
        int q = static_cast<int>(next);
        const int searchEnd = static_cast<int>(std::min<long long>(end, next + resyncBytes));
        while (q + 4 <= searchEnd && !consistent(w + q, ref, h)) ++q;
        if (q + 4 > searchEnd) return links >= 2 && searchEnd == end;
        pos = q;
    }
}

ProbeFailure whatWasFound(const std::uint8_t* w, int begin, int end) {
    if (begin >= end) return ProbeFailure::Empty;
    const int n = end - begin;
    const std::uint8_t* p = w + begin;
    if (n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return ProbeFailure::Jpeg;
    FrameHeader first;
    parseHeaderBytes(p, first);
    if (n >= 4 && first.bitrateIndex == 0 && p[0] == 0xFF && p[1] >= 0xE0 &&
        first.versionShift != 3 && first.layer != 3 && first.sampleRateIndex != 3) {
        return ProbeFailure::FreeFormat;
    }
    int zeros = 0;
    int text = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char c = p[i];
        zeros += c == 0;
        text += (c >= 0x20 && c < 0x7F) || c == '\n' || c == '\r' || c == '\t';
    }
    if (zeros == n) return ProbeFailure::OnlyZeros;
    if (text >= n - n / 50) return ProbeFailure::Text;
    return ProbeFailure::NoFrames;
}

// Fills result for the stream whose first frame is at `at` in the window (stream offset
// base + at); walk holds the frames the probe followed.
void describeStart(const std::uint8_t* w, int at, int end, int base, bool seekable,
                   const Walk& walk, ProbeResult& result) {
    FrameHeader h;
    parseHeaderBytes(w + at, h);
    result.failure = ProbeFailure::None;
    result.firstFrame = base + at;
    result.audioStart = base + at;
    result.layer = h.layer;
    result.versionShift = h.versionShift;
    result.sampleRate = headerSampleRate(h);
    result.twoChannels = h.mode == 3 ? 0 : 1;
    const int frameEnd = std::min(at + frameBytes(h), end);
    int firstAudio = 0;  // the header frame's bitrate is not that of the audio
    if (readVbrHeader(w + at, frameEnd - at, h, result.vbr)) {
        result.audioStart = base + std::min(at + frameBytes(h), end);
        firstAudio = walk.frames > 1 ? 1 : 0;
    }
    long long sum = 0;
    for (int i = firstAudio; i < walk.frames; ++i) {
        sum += walk.bitrates[i];
        result.bitrateVaries |= walk.bitrates[i] != walk.bitrates[firstAudio];
    }
    result.bitrate = seekable ? static_cast<int>(sum / (walk.frames - firstAudio))
                              : walk.bitrates[firstAudio];
}

}  // namespace

const char* describeProbeFailure(ProbeFailure failure) {
    switch (failure) {
    case ProbeFailure::None: return "MPEG audio";
    case ProbeFailure::NoData: return "empty (0 bytes)";
    case ProbeFailure::Empty: return "no data after the ID3v2 tags";
    case ProbeFailure::NoFrames: return "no MPEG audio frames in the first 64 KiB";
    case ProbeFailure::OnlyZeros:
        return "no MPEG audio frames in the first 64 KiB (only zero bytes)";
    case ProbeFailure::Text: return "no MPEG audio frames in the first 64 KiB (it is text)";
    case ProbeFailure::Jpeg: return "a JPEG picture, not MPEG audio";
    case ProbeFailure::FreeFormat:
        return "free-format MPEG audio (bitrate index 0), which is not supported";
    case ProbeFailure::RiffNotMpeg:
        return "a RIFF/WAVE file whose data is not MPEG audio (format tag 0x0050 or 0x0055)";
    }
    return "not MPEG audio";
}

bool probeStream(Stream& stream, ProbeResult& result) {
    result = ProbeResult{};
    const bool seekable = (stream.getFlags() & StreamSeekable) != 0;
    if (seekable) {
        stream.seek(0);
    }
    int consumed = 0;
    const long long tags = stepOverId3Tags(stream, seekable, consumed);
    result.consumed = consumed;
    if (tags < 0) {
        result.failure = ProbeFailure::Empty;
        if (seekable) stream.seek(0);
        return false;
    }
    const std::unique_ptr<std::uint8_t[]> window(
        new (std::nothrow) std::uint8_t[probeWindowBytes + 4]);
    if (!window) return false;
    std::uint8_t* w = window.get();
    const int n = std::max(0, stream.peek(w, probeWindowBytes));
    std::memset(w + n, 0, static_cast<std::size_t>(probeWindowBytes + 4 - n));
    if (seekable) stream.seek(0);
    bool whole = n < probeWindowBytes;
    const int base = static_cast<int>(tags);  // stream offset of the window

    // The bytes to search: the window, or the data chunk of a RIFF/WAVE file.
    int begin = 0;
    int end = n;
    int riffEnd = 0;
    bool riffMpeg = false;
    if (riffData(w, n, begin, riffEnd, riffMpeg)) {
        if (!riffMpeg) {
            result.failure = ProbeFailure::RiffNotMpeg;
            return false;
        }
        result.dataEnd = base + riffEnd;
        if (riffEnd <= n) {
            end = riffEnd;
            whole = true;
        }
    }

    if (tags == 0 && n == 0) {
        result.failure = ProbeFailure::NoData;
        return false;
    }
    const int searchEnd = std::min(end - 3, begin + probeSearchBytes);
    for (int at = begin; at < searchEnd; ++at) {
        if (w[at] != 0xFF || w[at + 1] < 0xE0) continue;
        FrameHeader h;
        if (!parseHeaderBytes(w + at, h)) continue;
        Walk walk;
        if (!walkFrames(w, at, end, whole, walk)) continue;

        describeStart(w, at, end, base, seekable, walk, result);
        return true;
    }
    result.failure = whatWasFound(w, begin, std::min(end, begin + probeSearchBytes));
    return false;
}

bool probeStream(Stream& stream, int& layer, int& versionShift, int& sampleRate,
                 int& twoChannels, int& bitrate) {
    ProbeResult r;
    if (!probeStream(stream, r)) return false;
    layer = r.layer;
    versionShift = r.versionShift;
    sampleRate = r.sampleRate;
    twoChannels = r.twoChannels;
    bitrate = r.bitrate;
    return true;
}

}  // namespace slideshow
