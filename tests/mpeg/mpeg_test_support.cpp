/*
 * Builds MPEG audio frames bit by bit from a set of header fields, and decodes whole streams into
 * byte vectors that can then be viewed as floats or 16-bit samples. A frame is its header followed
 * by zero bits up to the length worked out from the same fields. The in-memory pipe serves bytes
 * through a peek that copies and a read that peeks and then advances, so both follow one offset.
 */
#include "mpeg_test_support.h"

#include <cstring>

#include "mpeg/frame_header.h"

namespace slideshow::test {

// Writes the 32 header bits in order, then 16 more when crc is set. MPEG-1 Layer III without a CRC
// starts FF FB.
void writeHeader(BitWriter& writer, const HeaderFields& fields) {
    writer.put(0x7FF, 11);
    writer.put(static_cast<unsigned>(fields.versionBits), 2);
    writer.put(static_cast<unsigned>(3 - fields.layer), 2);
    writer.put(fields.crc ? 0u : 1u, 1);
    writer.put(static_cast<unsigned>(fields.bitrateIndex), 4);
    writer.put(static_cast<unsigned>(fields.sampleRateIndex), 2);
    writer.put(static_cast<unsigned>(fields.padding), 1);
    writer.put(0, 1);
    writer.put(static_cast<unsigned>(fields.mode), 2);
    writer.put(static_cast<unsigned>(fields.modeExtension), 2);
    writer.put(0, 4);
    if (fields.crc) {
        writer.put(0xBEEF, 16);  // never checked
    }
}

int frameBytes(const HeaderFields& fields) {
    const int shift = versionShiftTable[fields.versionBits];
    const int rate = sampleRateTable[fields.sampleRateIndex] >> shift;
    const int kbps = bitrateTable[(shift != 0 ? 3 : 0) + fields.layer][fields.bitrateIndex];
    if (fields.layer == 0) {
        return 4 * (12000 * kbps / rate + fields.padding);
    }
    // Layer III below the MPEG-1 rates carries half the samples per frame, hence half the factor.
    // The division truncates before padding is added.
    const int factor = fields.layer == 2 && shift != 0 ? 72000 : 144000;
    return factor * kbps / rate + fields.padding;
}

// With crc set the two CRC bytes follow the header, making six bytes.
std::vector<std::uint8_t> headerOnly(const HeaderFields& fields) {
    BitWriter writer;
    writeHeader(writer, fields);
    return writer.bytes();
}

std::vector<std::uint8_t> silentFrame(const HeaderFields& fields) {
    BitWriter writer;
    writeHeader(writer, fields);
    writer.padTo(static_cast<std::size_t>(frameBytes(fields)));
    return writer.bytes();
}

std::string vectorPath(const std::string& name) {
    return std::string(SLIDESHOW_VECTORS_DIR) + "/" + name;
}

// Keeps a pointer to bytes, not a copy, so the vector must outlive the stream's use.
void PipeStream::open(const std::vector<std::uint8_t>& bytes, bool reportsEnd) {
    data = &bytes;
    offset = 0;
    endReported = reportsEnd;
    openStream(StreamReadable, 0, 0);
}

int PipeStream::control(int code, void* pointer, int value) {
    if (code == CtlAtEnd && endReported) {
        return offset >= data->size() ? 1 : 0;
    }
    return Stream::control(code, pointer, value);
}

int PipeStream::rawRead(void* buffer, int count) {
    // Peeking leaves offset alone; the read then moves it by what was really copied, which is 0 at
    // the end.
    const int n = rawPeek(buffer, count);
    offset += static_cast<std::size_t>(n);
    return n;
}

int PipeStream::rawPeek(void* buffer, int count) {
    const std::size_t left = data->size() - offset;
    const int n = static_cast<int>(std::min<std::size_t>(left, static_cast<std::size_t>(count)));
    if (n > 0) {
        std::memcpy(buffer, data->data() + offset, static_cast<std::size_t>(n));
    }
    return n;
}

bool decodeAll(const std::vector<std::uint8_t>& bytes, const DecodeOptions& options,
               std::vector<std::uint8_t>& pcm, int* sampleRate, int* stereo) {
    MemoryStream source;
    source.open(bytes.data(), static_cast<int>(bytes.size()));
    MpegAudioDecoder decoder;
    int rate = 0;
    int twoChannels = 0;
    // On refusal the function returns before touching pcm, sampleRate or stereo, so they keep the
    // caller's values.
    if (decoder.openDecoder(source, rate, twoChannels, options.sixteenBit, options.downsample,
                            options.channels) != 0) {
        return false;
    }
    if (sampleRate != nullptr) {
        *sampleRate = rate;
    }
    if (stereo != nullptr) {
        *stereo = twoChannels;
    }
    pcm.clear();
    std::uint8_t chunk[65536];
    for (;;) {
        const int n = decoder.read(chunk, sizeof chunk);
        pcm.insert(pcm.end(), chunk, chunk + n);
        // Less than a full chunk means the stream has ended; the partial chunk has already been
        // appended.
        if (n < static_cast<int>(sizeof chunk)) {
            break;
        }
    }
    return true;
}

std::vector<float> asFloats(const std::vector<std::uint8_t>& pcm) {
    std::vector<float> out(pcm.size() / 4);
    // memcpy gives the bytes their float type without alignment or aliasing trouble. Up to three
    // trailing bytes are dropped.
    std::memcpy(out.data(), pcm.data(), out.size() * 4);
    return out;
}

std::vector<std::int16_t> asShorts(const std::vector<std::uint8_t>& pcm) {
    std::vector<std::int16_t> out(pcm.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::int16_t>(pcm[2 * i] | (pcm[2 * i + 1] << 8));
    }
    return out;
}

std::vector<std::size_t> frameOffsets(const std::vector<std::uint8_t>& coded) {
    std::vector<std::size_t> offsets;
    for (std::size_t at = 0; at + 4 <= coded.size();) {
        FrameHeader h;
        // The walk ends at the first four bytes that don't parse as a header, so the offsets found
        // before it are kept.
        if (!parseHeaderBytes(coded.data() + at, h)) break;
        offsets.push_back(at);
        at += static_cast<std::size_t>(frameBytes(h));
    }
    return offsets;
}

}  // namespace slideshow::test
