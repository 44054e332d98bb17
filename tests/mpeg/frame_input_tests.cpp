// The input layer: bit reader, sync search, header checks, probe and block arithmetic.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "mpeg/bit_reader.h"
#include "mpeg/block_length.h"
#include "mpeg/header_reader.h"
#include "mpeg_test_support.h"

namespace slideshow::test {
namespace {

std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// The input and header stages over bytes in memory.
struct Attached {
    // The source is opened on the member copy, not on the argument, because callers pass
    // temporaries that are gone once the constructor returns.
    explicit Attached(const std::vector<std::uint8_t>& bytes) : data(bytes) {
        source.open(data.data(), static_cast<int>(data.size()));
        resetInput(input, source);
    }
    // The qualified name is needed because this member hides the free function. Tests pass true
    // for a stream's first header, which becomes the reference, and false for the later ones,
    // which are held against it.
    bool readHeader(bool makeReference) {
        return slideshow::readHeader(input, source, reference, header, makeReference);
    }
    std::vector<std::uint8_t> data;
    MemoryStream source;
    FrameInput input;
    // Must stay declared after input, as it is initialised from it. It keeps a pointer to this
    // object's bit position, so a copied Attached would still move the position of the original.
    BitReader bits{input.inputBuffer, &input.inputBitPos};
    HeaderReference reference;
    FrameHeader header;
    BlockLength blocks;
};

TEST(BitReader, ReadsMostSignificantFirstAcrossBytes) {
    Attached a({0b10110011, 0b01010101, 0b11110000, 0});
    // The bit reader is given only a buffer and a position, not the source, so the bytes have to
    // be loaded before the first read.
    refillInput(a.input, a.source);
    // Reading zero bits yields 0 and leaves the position where it was.
    EXPECT_EQ(readBits(a.bits, 0), 0u);
    EXPECT_EQ(a.input.inputBitPos, 0);
    EXPECT_EQ(readBit(a.bits), 1u);
    // 16 bits from bit 1: spread over three bytes.
    EXPECT_EQ(readBits(a.bits, 16), 0b0110011010101011u);
    EXPECT_EQ(a.input.inputBitPos, 17);
    EXPECT_EQ(readBits(a.bits, 7), 0b1110000u);
}

TEST(FrameHeader, HeaderOfASyncRunStartsAtItsLastFF) {
    HeaderFields f;
    f.layer = 2;  // FF FB 90: MPEG-1 Layer III, 128 kbit/s, 44.1 kHz
    f.bitrateIndex = 9;
    auto frame = silentFrame(f);
    Attached a(concat({{0xFF}, frame, frame}));
    ASSERT_TRUE(findSync(a.input, a.source, nullptr));
    // Positions are relative to the buffer, which the refill may have moved.
    const int p = a.input.inputBitPos;
    // findSync stops behind the 11 sync bits: eight in the FF and three in the next byte. So p / 8
    // is the header's second byte, and FB there shows that the junk FF was not taken as the
    // header's start.
    EXPECT_EQ(p % 8, 3);
    EXPECT_EQ(a.input.inputBuffer[p / 8], 0xFB);
    EXPECT_EQ(a.input.inputBuffer[p / 8 + 1], 0x90);
}

// A mono Layer I frame at 48 kHz whose subband 3 carries a steady tone-like pattern, so its
// output is not silent. At 448 kbit/s without CRC its header bytes are FF FF E4.
std::vector<std::uint8_t> layer1ToneFrame(int bitrateIndex) {
    HeaderFields f;
    f.layer = 0;
    f.bitrateIndex = bitrateIndex;
    f.sampleRateIndex = 1;
    f.mode = 3;
    BitWriter w;
    writeHeader(w, f);
    for (int sb = 0; sb < 32; ++sb) {
        w.put(sb == 3 ? 3 : 0, 4);  // 4-bit samples in subband 3 only
    }
    // Only subband 3 has a nonzero allocation, so there is a single scale factor to write.
    w.put(8, 6);
    for (int s = 0; s < 12; ++s) {
        // Code 7 is the zero level of 4-bit samples, so 2 and 13 lie five steps below and six
        // above it and the subband swings between both signs.
        w.put(s % 2 == 0 ? 2 : 13, 4);
    }
    // The length must be the one the header implies, or the next frame would not start where the
    // decoder looks for it.
    w.padTo(static_cast<std::size_t>(frameBytes(f)));
    return w.bytes();
}

std::vector<std::uint8_t> repeated(const std::vector<std::uint8_t>& frame, int count) {
    std::vector<std::uint8_t> out;
    for (int i = 0; i < count; ++i) {
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

TEST(FrameHeader, SyncRunKeepsAHeaderThatBeginsWithFFFF) {
    const auto frame448 = layer1ToneFrame(14);
    ASSERT_EQ(frame448[0], 0xFF);
    ASSERT_EQ(frame448[1], 0xFF);
    ASSERT_EQ(frame448[2] & 0xF0, 0xE0);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The header itself supplies two FF bytes, so the runs are two, three and four long, and in
    // each the header starts at the last FF but one. Starting at the last one would read FF E4, a
    // different header.
    const std::vector<Case> cases = {
        {"448 kbit/s Layer I", concat({frame448, frame448})},
        {"one junk FF before it", concat({{0xFF}, frame448, frame448})},
        {"two junk FF before it", concat({{0xFF, 0xFF}, frame448, frame448})},
    };
    for (const auto& c : cases) {
        Attached a(c.bytes);
        ASSERT_TRUE(findSync(a.input, a.source, nullptr)) << c.name;
        // Positions are relative to the buffer, which the refill may have moved: the sync
        // must end three bits into the header's second byte.
        const int p = a.input.inputBitPos;
        EXPECT_EQ(p % 8, 3) << c.name;
        EXPECT_EQ(a.input.inputBuffer[p / 8], frame448[1]) << c.name;
        // The bytes before this one are FF throughout the run, so it takes the E4 to prove that
        // the sync ended in the run's last byte.
        EXPECT_EQ(a.input.inputBuffer[p / 8 + 1], frame448[2]) << c.name;
        // The search has already moved a's position, so the full header read starts afresh on its
        // own copy.
        Attached b(c.bytes);
        ASSERT_TRUE(b.readHeader(true)) << c.name;
        EXPECT_EQ(b.header.layer, 0) << c.name;
        EXPECT_EQ(b.header.bitrateIndex, 14) << c.name;
    }
}

TEST(FrameHeader, StrayFFBeforeAnMpeg25HeaderKeepsTheHeader) {
    // FF followed by the MPEG-2.5 Layer III header FF E3 reads FF FF E3: a plausible MPEG-1
    // Layer I header at 448 kbit/s, which the stream's reference rules out.
    HeaderFields first;
    // The two bitrates differ so that the index read back tells which frame was found.
    first.versionBits = 0;
    first.layer = 2;
    first.bitrateIndex = 4;
    HeaderFields second = first;
    second.bitrateIndex = 6;
    const auto frame = silentFrame(second);
    ASSERT_EQ(frame[1], 0xE3);
    Attached a(concat({silentFrame(first), {0xFF}, frame, frame}));
    ASSERT_TRUE(a.readHeader(true));
    // readHeader stops right behind the 32 header bits when there is no CRC, so this skips the
    // rest of the frame and lands on the stray FF. Adding to the position stays right even if a
    // refill has moved the buffer.
    a.input.inputBitPos += 8 * frameBytes(first) - 32;
    ASSERT_TRUE(a.readHeader(false));
    EXPECT_EQ(a.header.bitrateIndex, 6);
    a.input.inputBitPos += 8 * frameBytes(second) - 32;
    ASSERT_TRUE(a.readHeader(false));
    EXPECT_EQ(a.header.bitrateIndex, 6);
    // This was the last frame, so the position is now the end of the data and no header is left to
    // find.
    a.input.inputBitPos += 8 * frameBytes(second) - 32;
    EXPECT_FALSE(a.readHeader(false));
}

TEST(FrameHeader, Layer1At448KbitDecodesLikeTheSameFramesAt384) {
    // The audio bits are the same; only the frame length differs.
    const auto stream448 = repeated(layer1ToneFrame(14), 9);
    const auto stream384 = repeated(layer1ToneFrame(13), 9);
    MemoryStream source;
    source.open(stream448.data(), static_cast<int>(stream448.size()));
    int layer = 0, version = 0, rate = 0, two = 0, bitrate = 0;
    ASSERT_TRUE(probeStream(source, layer, version, rate, two, bitrate));
    EXPECT_EQ(layer, 0);
    EXPECT_EQ(rate, 48000);
    EXPECT_EQ(two, 0);
    EXPECT_EQ(bitrate, 448000);

    std::vector<std::uint8_t> pcm448;
    std::vector<std::uint8_t> pcm384;
    ASSERT_TRUE(decodeAll(stream448, {}, pcm448));
    ASSERT_TRUE(decodeAll(stream384, {}, pcm384));
    EXPECT_EQ(pcm448, pcm384);
    const auto samples = asFloats(pcm448);
    // Two silent outputs would also compare equal, so the peak shows that the tone was really
    // decoded.
    float peak = 0.0f;
    for (float v : samples) {
        peak = std::max(peak, std::abs(v));
    }
    EXPECT_GT(peak, 100.0f);
}

TEST(FrameHeader, SkipsFramesThatDoNotMatchTheFirst) {
    HeaderFields stereo;  // Layer II, 128 kbit/s, 44.1 kHz, stereo
    HeaderFields joint = stereo;
    joint.mode = 1;
    joint.bitrateIndex = 10;
    HeaderFields badRate = stereo;
    badRate.bitrateIndex = 15;
    HeaderFields freeFormat = stereo;
    freeFormat.bitrateIndex = 0;
    HeaderFields otherRate = stereo;
    otherRate.sampleRateIndex = 1;
    HeaderFields mono = stereo;
    mono.mode = 3;
    HeaderFields last = stereo;
    last.bitrateIndex = 11;
    // The rejected frames are made short so that only their header is there.
    Attached a(concat({silentFrame(stereo), headerOnly(badRate), headerOnly(freeFormat),
                       silentFrame(joint), silentFrame(stereo), headerOnly(otherRate),
                       headerOnly(mono), silentFrame(last)}));
    ASSERT_TRUE(a.readHeader(true));
    EXPECT_EQ(a.header.bitrateIndex, 8);
    // An absolute position works here because the first frame starts at the beginning of the
    // buffer. Later steps are relative, since a refill may have moved the data by then.
    a.input.inputBitPos = 8 * frameBytes(stereo);
    ASSERT_TRUE(a.readHeader(false));
    EXPECT_EQ(a.header.mode, 1);  // joint stereo is accepted in a stereo stream
    EXPECT_EQ(a.header.bitrateIndex, 10);
    a.input.inputBitPos += 8 * frameBytes(joint) - 32;
    ASSERT_TRUE(a.readHeader(false));
    EXPECT_EQ(a.header.bitrateIndex, 8);
    a.input.inputBitPos += 8 * frameBytes(stereo) - 32;
    // The search passes the 48 kHz and the mono header, then takes the last frame, whose end is
    // the end of the stream and so confirms it.
    ASSERT_TRUE(a.readHeader(false));
    EXPECT_EQ(a.header.bitrateIndex, 11);
    EXPECT_EQ(a.header.mode, 0);
    a.input.inputBitPos += 8 * frameBytes(last) - 32;
    EXPECT_FALSE(a.readHeader(false));
    // A failed read leaves index 0 behind, not the 11 of the frame before.
    EXPECT_EQ(a.header.bitrateIndex, 0);
}

// A header found by searching is taken only when a header like the reference (or a tag, or
// the end) follows at its frame length; one where the previous frame ended needs no such look.
TEST(FrameHeader, SearchedHeaderNeedsItsSuccessor) {
    HeaderFields stereo;  // Layer II, 128 kbit/s, 44.1 kHz, stereo
    HeaderFields lone = stereo;
    lone.bitrateIndex = 9;
    HeaderFields last = stereo;
    last.bitrateIndex = 11;
    HeaderFields mpeg2 = stereo;
    mpeg2.versionBits = 2;
    // Contains no FF, so no sync can start in it. It is also longer than the 522 bytes of a 160
    // kbit/s frame at 44.1 kHz, so the place where the lone header's successor would have to be is
    // still junk.
    std::vector<std::uint8_t> junk(700, 0x55);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> between;  // after the first frame, before `last`
        int expected;                       // bitrate index of the next header taken
    } cases[] = {
        {"lone header in junk", concat({junk, headerOnly(lone), junk}), 11},
        {"lone header before a foreign frame",
         concat({junk, headerOnly(lone), silentFrame(mpeg2), junk}), 11},
        {"lone header where the frame ended", concat({headerOnly(lone), junk}), 9},
        {"frame confirmed by the next", concat({junk, silentFrame(lone)}), 9},
        {"frame confirmed by a tag", concat({junk, silentFrame(lone),
                                             std::vector<std::uint8_t>{'T', 'A', 'G', 0}}),
         9},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = concat({silentFrame(stereo), c.between});
        // Where the lone header must be refused, a real frame has to follow for the search to
        // find, and its index 11 tells the two apart. In the other cases the stream ends with
        // `between`.
        if (c.expected == 11) bytes = concat({bytes, silentFrame(last)});
        Attached a(bytes);
        ASSERT_TRUE(a.readHeader(true));
        // Moves to the exact end of the first frame, which is what lets a header standing there be
        // taken without a successor.
        a.input.inputBitPos += 8 * frameBytes(stereo) - 32;
        ASSERT_TRUE(a.readHeader(false)) << c.name;
        EXPECT_EQ(a.header.bitrateIndex, c.expected) << c.name;
    }
}

TEST(FrameHeader, CrcIsSkippedWhateverItsValue) {
    HeaderFields plain;
    HeaderFields f;
    f.crc = 1;
    Attached withCrc(silentFrame(f));
    Attached without(silentFrame(plain));
    ASSERT_TRUE(withCrc.readHeader(true));
    ASSERT_TRUE(without.readHeader(true));
    EXPECT_EQ(withCrc.header.crcPresent, 1);
    EXPECT_EQ(without.header.crcPresent, 0);
    // The 16-bit check word is consumed together with the header, so both positions are at the
    // first audio bit: 48 bits into the one frame, 32 into the other.
    EXPECT_EQ(withCrc.input.inputBitPos, without.input.inputBitPos + 16);
}

TEST(FrameHeader, ReservedSampleRateIsNeverAccepted) {
    HeaderFields reserved;
    reserved.sampleRateIndex = 3;
    HeaderFields good;
    Attached a(concat({headerOnly(reserved), silentFrame(good)}));
    ASSERT_TRUE(a.readHeader(true));
    // Both headers have the same bitrate index, so the sample rate index is what shows that the
    // reserved one was passed over.
    EXPECT_EQ(a.header.sampleRateIndex, 0);
    EXPECT_EQ(a.header.bitrateIndex, good.bitrateIndex);
}

struct ProbeCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool accepted;
    // Compared only for accepted streams; refused cases carry 0 as a filler.
    int sampleRate;
};

TEST(Probe, AcceptsAndRefusesFirstHeaders) {
    HeaderFields l2;
    // versionBits is the raw header field: 0 is MPEG-2.5, 1 is reserved, 2 is MPEG-2. layer counts
    // from 0, so 3 stands for the reserved code. MPEG-2.5 exists for Layer III only, which is why
    // its Layer II header is refused.
    HeaderFields mpeg25l2 = l2;
    mpeg25l2.versionBits = 0;
    HeaderFields mpeg25l3 = mpeg25l2;
    mpeg25l3.layer = 2;
    mpeg25l3.bitrateIndex = 4;
    HeaderFields reservedVersion = l2;
    reservedVersion.versionBits = 1;
    HeaderFields reservedLayer = l2;
    reservedLayer.layer = 3;
    HeaderFields freeFormat = l2;
    freeFormat.bitrateIndex = 0;
    HeaderFields index15 = l2;
    index15.bitrateIndex = 15;
    HeaderFields rate3 = l2;
    rate3.sampleRateIndex = 3;
    auto mpeg25Frames = std::vector<std::uint8_t>();
    for (int i = 0; i < 8; ++i) {
        auto frame = silentFrame(mpeg25l3);
        mpeg25Frames.insert(mpeg25Frames.end(), frame.begin(), frame.end());
    }
    const std::vector<ProbeCase> cases = {
        {"layer II", silentFrame(l2), true, 44100},
        {"ID3 tag first", concat({{'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0}, silentFrame(l2)}), true, 44100},
        {"MPEG-2.5 Layer II", silentFrame(mpeg25l2), false, 0},
        {"MPEG-2.5 Layer III", mpeg25Frames, true, 11025},
        {"reserved version", silentFrame(reservedVersion), false, 0},
        {"reserved layer", headerOnly(reservedLayer), false, 0},
        {"free format", headerOnly(freeFormat), false, 0},
        {"bitrate index 15", headerOnly(index15), false, 0},
        {"reserved sample rate", headerOnly(rate3), false, 0},
        {"short first peek", {0xFF, 0xFD, 0x80}, false, 0},
    };
    for (const auto& c : cases) {
        MemoryStream source;
        source.open(c.bytes.data(), static_cast<int>(c.bytes.size()));
        int layer = 0, version = 0, rate = 0, two = 0, bitrate = 0;
        EXPECT_EQ(probeStream(source, layer, version, rate, two, bitrate), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(rate, c.sampleRate) << c.name;
        }
    }
}

TEST(Probe, AveragesEightFramesOfASeekableLayer3Stream) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 10; ++i) {
        HeaderFields f;
        f.layer = 2;
        // Neighbouring frames differ, so an even number of them averages (128 + 160) / 2 = 144
        // kbit/s, a value that no single header gives.
        f.bitrateIndex = i % 2 == 0 ? 9 : 10;  // 128 and 160 kbit/s
        auto frame = silentFrame(f);
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    MemoryStream seekable;
    seekable.open(bytes.data(), static_cast<int>(bytes.size()));
    int layer = 0, version = 0, rate = 0, two = 0, bitrate = 0;
    ASSERT_TRUE(probeStream(seekable, layer, version, rate, two, bitrate));
    EXPECT_EQ(bitrate, 144000);
    // The probe looks ahead over several frames but must put the position back, so that decoding
    // starts with the first frame.
    EXPECT_EQ(seekable.control(CtlGetPosition, nullptr, 0), 0);

    PipeStream pipe;
    pipe.open(bytes);
    // For the pipe the result is the first header's own 128 kbit/s, without averaging. bitrate
    // still held 144000 before the call, so the check also shows that it was written anew.
    ASSERT_TRUE(probeStream(pipe, layer, version, rate, two, bitrate));
    EXPECT_EQ(bitrate, 128000);
    EXPECT_EQ(pipe.control(CtlGetPosition, nullptr, 0), 0);
}

TEST(BlockLength, GivesBlockPositionsAndPrimeBlocks) {
    HeaderFields f;
    f.bitrateIndex = 10;  // 192 kbit/s Layer II at 44.1 kHz
    Attached a(silentFrame(f));
    ASSERT_TRUE(a.readHeader(true));
    // 144 x 192000 / 44100 is 626 with a remainder of 41400. The remainder is kept in units of
    // 1/44100 byte, so that long positions do not drift.
    setLayer2BlockLength(a.blocks, a.reference, 192000);
    EXPECT_EQ(a.blocks.blockUnit, 1);
    EXPECT_EQ(a.blocks.blockQuotient, 626);
    EXPECT_EQ(a.blocks.blockRemainder, 41400);
    // Ten blocks: 10 x 626 bytes and 10 x 41400 / 44100 more; those bytes hold ten blocks.
    EXPECT_EQ(blockBytesOf(a.blocks, 10), 6269);
    // 6269 bytes are slightly less than ten exact blocks of 626.94 bytes, because blockBytesOf
    // rounds down. Plain division would give 9; the count has to undo that rounding.
    EXPECT_EQ(blocksIn(a.blocks, 6269, 1000), 10);
    // The last argument is an upper limit on the count.
    EXPECT_EQ(blocksIn(a.blocks, 6269, 7), 7);
    setLayer1BlockLength(a.blocks, a.reference, 384000);
    EXPECT_EQ(a.blocks.blockUnit, 4);
    EXPECT_EQ(a.blocks.blockQuotient, 313);  // 36 x 384000 / 44100
    setLayer3BlockLength(a.blocks, a.reference, 128000);
    EXPECT_EQ(a.blocks.blockQuotient, 417);
    // Integer division: 510 / 379 is 1, so four blocks are expected.
    EXPECT_EQ(a.blocks.primeBlocks, 510 / (417 - 38) + 3);
}

}  // namespace
}  // namespace slideshow::test
