#pragma once
// Helpers shared by the decoder tests: hand-made frames (on the bit writer of tests/support),
// the conformance vectors' paths, decoding a whole stream, and a non-seekable stream.

#include <cstdint>
#include <string>
#include <vector>

#include "mpeg/mpeg_audio_decoder.h"
#include "stream/memory_stream.h"
#include "support/bit_writer.h"
#include "support/test_files.h"

namespace slideshow::test {

struct HeaderFields {
    int versionBits = 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    int layer = 1;        // 0 Layer I, 1 Layer II, 2 Layer III
    int crc = 0;          // 1 = protection bit 0
    int bitrateIndex = 8;
    int sampleRateIndex = 0;
    int padding = 0;
    int mode = 0;
    int modeExtension = 0;
};

void writeHeader(BitWriter& writer, const HeaderFields& fields);

// The byte length of a frame with these fields.
int frameBytes(const HeaderFields& fields);

// A frame whose audio data is all zero bits (every allocation 0: silence).
std::vector<std::uint8_t> silentFrame(const HeaderFields& fields);
// The four header bytes alone, for frames a search must skip.
std::vector<std::uint8_t> headerOnly(const HeaderFields& fields);

std::string vectorPath(const std::string& name);

// Byte offsets of the frames of a clean stream, found by their headers' frame lengths.
std::vector<std::size_t> frameOffsets(const std::vector<std::uint8_t>& coded);

// A non-seekable stream over memory, as a pipe would deliver it: no length, no seek. With
// reportsEnd false it leaves CtlAtEnd to the base, which never sees the end of a stream
// without a length.
class PipeStream : public Stream {
public:
    void open(const std::vector<std::uint8_t>& bytes, bool reportsEnd = true);
    int control(int code, void* pointer, int value) override;

protected:
    int rawRead(void* buffer, int count) override;
    int rawPeek(void* buffer, int count) override;

private:
    const std::vector<std::uint8_t>* data = nullptr;
    std::size_t offset = 0;
    bool endReported = true;
};

struct DecodeOptions {
    int sixteenBit = 0;
    int downsample = 0;
    int channels = 0;
};

// Opens a decoder on bytes and reads everything. Returns false when the open is refused.
bool decodeAll(const std::vector<std::uint8_t>& bytes, const DecodeOptions& options,
               std::vector<std::uint8_t>& pcm, int* sampleRate = nullptr, int* stereo = nullptr);

std::vector<float> asFloats(const std::vector<std::uint8_t>& pcm);
std::vector<std::int16_t> asShorts(const std::vector<std::uint8_t>& pcm);

}  // namespace slideshow::test
