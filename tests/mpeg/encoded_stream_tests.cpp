// Streams as real encoders write them: the Xing/Info frame and its length, the gapless trim of
// a LAME tag, and the probe on the damaged and wrapped files that players meet.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "encoder_runs.h"
#include "mpeg/stream_summary.h"
#include "mpeg_test_support.h"
#include "support/signal_lag.h"
#include "support/wave_file.h"

namespace slideshow::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Decoded {
    bool opened = false;
    int channels = 0;
    int length = 0;  // the decoder's length when opened
    bool exact = false;
    std::vector<std::int16_t> samples;
};

Decoded decode(const Bytes& bytes, bool gapless = true) {
    Decoded d;
    MemoryStream source;
    source.open(bytes.data(), static_cast<int>(bytes.size()));
    MpegAudioDecoder decoder;
    decoder.control(CtlSetGapless, nullptr, gapless ? 1 : 0);
    int rate = 0, stereo = 0;
    if (decoder.openDecoder(source, rate, stereo, 1, 0, 0) != 0) return d;
    d.opened = true;
    d.channels = stereo ? 2 : 1;
    d.length = decoder.control(CtlGetLength, nullptr, 0);
    d.exact = decoder.lengthIsExact();
    Bytes pcm(65536);
    for (int got = 0; (got = decoder.read(pcm.data(), 65536)) > 0;) {
        for (int i = 0; i + 1 < got; i += 2) {
            d.samples.push_back(static_cast<std::int16_t>(pcm[i] | (pcm[i + 1] << 8)));
        }
    }
    return d;
}

// The lag (within +-limit) at which decoded fits the first channel of source best.
int bestLag(const std::vector<std::int16_t>& source, const std::vector<std::int16_t>& decoded,
            int channels, int limit) {
    const int frames = static_cast<int>(std::min(source.size(), decoded.size())) / channels;
    return bestFitLag<std::int16_t>(source, decoded, channels, -limit, limit, 4000, frames - 4000);
}

struct GaplessCase {
    const char* name;
    const char* encoder;
    int rate;
    int channels;
};

void PrintTo(const GaplessCase& c, std::ostream* out) { *out << c.name; }

class GaplessTest : public testing::TestWithParam<GaplessCase> {};

// The LAME tag's delay and padding, and the decoder's own delay, are dropped: the output is
// the encoder's input, sample for sample in time and in number.
TEST_P(GaplessTest, OutputLinesUpWithTheSourceAndHasItsLength) {
    const GaplessCase& c = GetParam();
    if (!haveTool("lame")) GTEST_SKIP() << "lame is not installed";
    const auto source = knownSignal(c.rate, c.channels, 2.0);
    const Bytes coded = encode(c.encoder, source, c.rate, c.channels);
    ASSERT_FALSE(coded.empty());

    const Decoded gapless = decode(coded);
    ASSERT_TRUE(gapless.opened);
    EXPECT_TRUE(gapless.exact);
    EXPECT_EQ(gapless.samples.size(), source.size());
    EXPECT_EQ(gapless.length, static_cast<int>(source.size() * 2));
    EXPECT_EQ(bestLag(source, gapless.samples, c.channels, 40), 0);

    // Without the trim every sample is kept: the stream decodes as it does without its Info
    // frame, and the trimmed output is a stretch of it.
    const Decoded whole = decode(coded, false);
    MemoryStream probeInput;
    probeInput.open(coded.data(), static_cast<int>(coded.size()));
    ProbeResult probe;
    ASSERT_TRUE(probeStream(probeInput, probe));
    ASSERT_GT(probe.audioStart, probe.firstFrame);
    const Decoded withoutInfo = decode(Bytes(coded.begin() + probe.audioStart, coded.end()));
    EXPECT_TRUE(whole.samples == withoutInfo.samples);
    const std::size_t skip =
        static_cast<std::size_t>(probe.vbr.encoderDelay + layer3DecoderDelay) * c.channels;
    ASSERT_GE(whole.samples.size(), skip + gapless.samples.size());
    EXPECT_TRUE(std::equal(gapless.samples.begin(), gapless.samples.end(),
                           whole.samples.begin() + static_cast<std::ptrdiff_t>(skip)));
}

INSTANTIATE_TEST_SUITE_P(
    Lame, GaplessTest,
    testing::Values(GaplessCase{"cbr_info_mono", "lame --quiet -m m -b 128", 44100, 1},
                    GaplessCase{"vbr0_stereo", "lame --quiet -V 0", 44100, 2},
                    GaplessCase{"vbr9_stereo", "lame --quiet -V 9 --resample 44.1", 44100, 2},
                    GaplessCase{"abr_stereo", "lame --quiet --abr 96 --resample 44.1", 44100, 2},
                    GaplessCase{"mpeg2_vbr_mono", "lame --quiet -m m -V 5", 22050, 1},
                    GaplessCase{"mpeg25_cbr_stereo", "lame --quiet -b 32", 11025, 2}),
    [](const testing::TestParamInfo<GaplessCase>& info) { return std::string(info.param.name); });

// A seek to a sample gives what reading from the start gives there, trim and all.
TEST(Gapless, SeekingIsExactOnAConstantBitrateStream) {
    if (!haveTool("lame")) GTEST_SKIP() << "lame is not installed";
    const auto source = knownSignal(44100, 2, 3.0);
    const Bytes coded = encode("lame --quiet -b 128", source, 44100, 2);
    ASSERT_FALSE(coded.empty());
    const Decoded whole = decode(coded);
    ASSERT_EQ(whole.samples.size(), source.size());

    MemoryStream input;
    input.open(coded.data(), static_cast<int>(coded.size()));
    MpegAudioDecoder decoder;
    int rate = 0, stereo = 0;
    ASSERT_EQ(decoder.openDecoder(input, rate, stereo, 1, 0, 0), 0);
    for (int sample : {0, 1, 1151, 4608, 30000, 77777, 130000}) {
        SCOPED_TRACE(sample);
        ASSERT_EQ(decoder.seek(4 * sample), 4 * sample);
        std::vector<std::int16_t> part(2000);
        ASSERT_EQ(decoder.read(part.data(), 4000), 4000);
        EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.samples.begin() + 2 * sample));
    }
    // The end is the source's end.
    EXPECT_EQ(decoder.seek(1 << 30), static_cast<int>(source.size() * 2));
    std::int16_t beyond[2];
    EXPECT_EQ(decoder.read(beyond, 4), 0);
}

// A VBR stream's length comes from its Xing frame; a seek uses its table of contents and
// lands near the target (within a percent of the stream, the table's step).
TEST(XingHeader, GivesTheLengthAndSeeksThroughItsTable) {
    if (!haveTool("lame")) GTEST_SKIP() << "lame is not installed";
    const auto source = knownSignal(44100, 2, 4.0);
    const Bytes coded = encode("lame --quiet -V 4", source, 44100, 2);
    ASSERT_FALSE(coded.empty());
    MemoryStream input;
    input.open(coded.data(), static_cast<int>(coded.size()));
    MpegAudioDecoder decoder;
    int rate = 0, stereo = 0;
    ASSERT_EQ(decoder.openDecoder(input, rate, stereo, 1, 0, 0), 0);
    EXPECT_EQ(decoder.probeResult().vbr.kind, VbrHeader::Kind::Xing);
    EXPECT_TRUE(decoder.probeResult().vbr.hasToc);
    EXPECT_EQ(decoder.control(CtlGetLength, nullptr, 0), static_cast<int>(source.size() * 2));

    const Decoded whole = decode(coded);
    const int target = 2 * 44100;  // the middle
    ASSERT_EQ(decoder.seek(4 * target), 4 * target);
    std::vector<std::int16_t> part(2 * 4096);
    ASSERT_EQ(decoder.read(part.data(), 4 * 4096), 4 * 4096);
    // Where in the sequential output the seek landed: the tone channel tells.
    int bestOffset = 0;
    double bestError = 1e300;
    for (int offset = -3 * 1152; offset <= 3 * 1152; ++offset) {
        double error = 0;
        for (int i = 0; i < 4096; i += 4) {
            const double d = part[static_cast<std::size_t>(2 * i)] -
                             whole.samples[static_cast<std::size_t>(2 * (target + offset + i))];
            error += d * d;
        }
        if (error < bestError) {
            bestError = error;
            bestOffset = offset;
        }
    }
    EXPECT_EQ(bestOffset % 1152, 0);
    EXPECT_LE(std::abs(bestOffset), 2 * 1152);
}

Bytes joined(std::initializer_list<Bytes> parts);

// A VBRI frame (as Fraunhofer's encoder writes it) in front of a VBR stream: it is not
// audio, it gives the length, and its table places seeks.
TEST(VbriHeader, GivesTheLengthAndIsNotPlayed) {
    if (!haveTool("lame")) GTEST_SKIP() << "lame is not installed";
    const auto source = knownSignal(44100, 2, 3.0);
    const Bytes stream = encode("lame --quiet -t -V 4", source, 44100, 2);
    ASSERT_FALSE(stream.empty());
    const std::vector<std::size_t> frames = frameOffsets(stream);
    ASSERT_GT(frames.size(), 100u);
    const int count = static_cast<int>(frames.size());

    // A 128 kbit/s frame of the stream's own version, rate and mode.
    Bytes vbri(417, 0);
    vbri[0] = 0xFF, vbri[1] = stream[1], vbri[2] = 0x90, vbri[3] = stream[3];
    auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (bytes - 1 - i);
            vbri[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> shift);
        }
    };
    std::memcpy(vbri.data() + 36, "VBRI", 4);
    put(40, 1, 2);  // version
    put(46, static_cast<std::uint32_t>(stream.size() + vbri.size()), 4);
    put(50, static_cast<std::uint32_t>(count), 4);
    const int perEntry = 10;
    const int entries = (count + perEntry - 1) / perEntry;
    put(54, static_cast<std::uint32_t>(entries), 2);
    put(56, 1, 2);  // scale
    put(58, 2, 2);  // bytes per entry
    put(60, static_cast<std::uint32_t>(perEntry), 2);
    for (int e = 0; e < entries; ++e) {
        const std::size_t from = frames[static_cast<std::size_t>(e * perEntry)];
        const std::size_t to = (e + 1) * perEntry < count
                                   ? frames[static_cast<std::size_t>((e + 1) * perEntry)]
                                   : stream.size();
        put(62 + 2 * static_cast<std::size_t>(e), static_cast<std::uint32_t>(to - from), 2);
    }
    ASSERT_LE(62 + 2 * entries, 417);
    const Bytes file = joined({vbri, stream});

    const Decoded withHeader = decode(file);
    const Decoded without = decode(stream);
    ASSERT_TRUE(withHeader.opened);
    EXPECT_TRUE(withHeader.exact);
    EXPECT_EQ(withHeader.length, (count + 1) * 4608);
    EXPECT_TRUE(withHeader.samples == without.samples);

    MemoryStream input;
    input.open(file.data(), static_cast<int>(file.size()));
    MpegAudioDecoder decoder;
    int rate = 0, stereo = 0;
    ASSERT_EQ(decoder.openDecoder(input, rate, stereo, 1, 0, 0), 0);
    EXPECT_EQ(decoder.probeResult().vbr.kind, VbrHeader::Kind::Vbri);
    ASSERT_TRUE(decoder.probeResult().vbr.hasToc);
    // A seek to block 60 lands on a frame near it: the next block is one of the stream's.
    ASSERT_EQ(decoder.seek(60 * 4608), 60 * 4608);
    std::vector<std::int16_t> block(2304);
    ASSERT_EQ(decoder.read(block.data(), 4608), 4608);
    bool found = false;
    for (int k = 57; k <= 63 && !found; ++k) {
        found = std::equal(block.begin(), block.end(), without.samples.begin() + k * 2304);
    }
    EXPECT_TRUE(found);
}

// twolame writes no Xing frame: the length is an estimate, and nothing stops at it.
TEST(VariableBitrate, TwolameStreamDecodesEveryFrame) {
    if (!haveTool("twolame")) GTEST_SKIP() << "twolame is not installed";
    const auto source = knownSignal(44100, 2, 3.0);
    const Bytes coded = encode("twolame --quiet -V 5", source, 44100, 2);
    ASSERT_FALSE(coded.empty());
    int frames = 0;
    bool varies = false;
    for (std::size_t at = 0; at + 4 <= coded.size(); ++frames) {
        FrameHeader h;
        ASSERT_TRUE(parseHeaderBytes(coded.data() + at, h)) << "frame " << frames;
        varies |= h.bitrateIndex != coded[2] >> 4;
        at += static_cast<std::size_t>(frameBytes(h));
    }
    ASSERT_TRUE(varies) << "twolame made a constant bitrate";
    const Decoded d = decode(coded);
    ASSERT_TRUE(d.opened);
    EXPECT_FALSE(d.exact);
    EXPECT_EQ(d.samples.size(), static_cast<std::size_t>(frames + 1) * 1152 * 2);

    MemoryStream input;
    input.open(coded.data(), static_cast<int>(coded.size()));
    const StreamSummary summary = summariseStream(input, true);
    EXPECT_TRUE(summary.vbr);
    EXPECT_FALSE(summary.lengthFromHeader);
    EXPECT_EQ(summary.samples, static_cast<long long>(frames + 1) * 1152);
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes id3v2(int version, int flags, int size, int bodyBytes) {
    Bytes tag{'I', 'D', '3', static_cast<std::uint8_t>(version), 0,
              static_cast<std::uint8_t>(flags), static_cast<std::uint8_t>((size >> 21) & 0x7F),
              static_cast<std::uint8_t>((size >> 14) & 0x7F),
              static_cast<std::uint8_t>((size >> 7) & 0x7F),
              static_cast<std::uint8_t>(size & 0x7F)};
    for (int i = 0; i < bodyBytes; ++i) tag.push_back(static_cast<std::uint8_t>('a' + i % 26));
    return tag;
}

Bytes riffWrapper(const Bytes& mpeg, int formatTag) {
    Bytes out;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto text = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    text("RIFF");
    put(static_cast<std::uint32_t>(4 + 8 + 30 + 8 + 4 + 8 + mpeg.size() + 8 + 6), 4);
    text("WAVE");
    text("fmt ");
    put(30, 4);
    put(static_cast<std::uint32_t>(formatTag), 2), put(2, 2), put(44100, 4), put(16000, 4);
    put(1, 2), put(0, 2), put(12, 2);
    for (int i = 0; i < 12; ++i) out.push_back(0);
    text("fact");
    put(4, 4), put(44100, 4);
    text("data");
    put(static_cast<std::uint32_t>(mpeg.size()), 4);
    out.insert(out.end(), mpeg.begin(), mpeg.end());
    text("LIST");  // a chunk after the data, with a sync pattern in it
    put(6, 4);
    for (std::uint8_t b : {0xFF, 0xFB, 0x90, 0x44, 0x00, 0x00}) out.push_back(b);
    return out;
}

// Blocks (of blockValues samples) by which damaged has fallen behind clean near its end.
int lostBlocks(const std::vector<std::int16_t>& damaged, const std::vector<std::int16_t>& clean,
               std::size_t blockValues) {
    // Compared before the last two blocks: the filterbank's tail ends the damaged stream
    // where the clean one goes on.
    const std::size_t tail = 4 * blockValues;
    for (int lost = 0; lost <= 4; ++lost) {
        const std::size_t shift = static_cast<std::size_t>(lost) * blockValues;
        const std::size_t end = std::min(damaged.size(), clean.size() - shift) - 2 * blockValues;
        if (end < tail) return -1;
        // The filterbank's ring then stands elsewhere, which may round a sample differently.
        bool same = true;
        for (std::size_t i = end - tail; i < end && same; ++i) {
            same = std::abs(damaged[i] - clean[i + shift]) <= 1;
        }
        if (same) return lost;
    }
    return -1;
}

// Files that other players play: each decodes like the clean file it was made from.
TEST(Probe, AcceptsTheFilesOtherPlayersPlay) {
    if (!haveTool("lame")) GTEST_SKIP() << "lame is not installed";
    const auto source = knownSignal(44100, 2, 1.5);
    const Bytes clean = encode("lame --quiet -b 128", source, 44100, 2);
    const Bytes plain = encode("lame --quiet -t -b 128", source, 44100, 2);  // no Info frame
    ASSERT_FALSE(clean.empty());
    ASSERT_FALSE(plain.empty());
    const Decoded expected = decode(clean);
    ASSERT_EQ(expected.samples.size(), source.size());
    const std::vector<std::size_t> frames = frameOffsets(clean);
    ASSERT_GT(frames.size(), 34u);

    auto damagedSyncAt = [&](std::size_t frame) {
        Bytes copy = clean;
        copy[frames[frame]] = 0x7F;
        return copy;
    };
    auto index15At = [&](std::size_t frame) {
        Bytes copy = clean;
        copy[frames[frame] + 2] |= 0xF0;
        return copy;
    };
    // The sync of the third audio frame; the bitrate index of the fifth.
    const Bytes damagedSync = damagedSyncAt(3);
    const Bytes damagedHeader = index15At(5);
    const Bytes laterSync = damagedSyncAt(30);
    const Bytes laterHeader = index15At(30);
    const std::vector<std::size_t> plainFrames = frameOffsets(plain);
    const Bytes sixFrames(plain.begin(),
                          plain.begin() + static_cast<std::ptrdiff_t>(plainFrames[6]));
    Bytes id3v1 = {'T', 'A', 'G'};
    id3v1.resize(128, 0x20);
    Bytes ape = {'A', 'P', 'E', 'T', 'A', 'G', 'E', 'X', 0xD0, 0x07, 0, 0, 32, 0, 0, 0};
    ape.resize(32, 0);
    Bytes lyrics;
    for (char c : std::string("LYRICSBEGIN[IND]0000000015LYRICS200")) {
        lyrics.push_back(static_cast<std::uint8_t>(c));
    }

    struct Case {
        const char* name;
        Bytes file;
        enum { Same, SameAsWhole, Damaged, SixFrames } expect;
        Bytes later;  // the same damage in frame 30
    };
    const std::vector<Case> cases{
        {"one zero byte first", joined({{0}, clean}), Case::Same, {}},
        {"zero padding after an ID3v2 tag", joined({id3v2(3, 0, 100, 100), Bytes(1500, 0), clean}),
         Case::Same, {}},
        {"ID3v2.4 tag with a footer",
         joined({id3v2(4, 0x10, 40, 40), {'3', 'D', 'I', 4, 0, 0x10, 0, 0, 0, 40}, clean}),
         Case::Same, {}},
        {"ID3v2 size a little too small", joined({id3v2(3, 0, 50 - 6, 50), clean}), Case::Same, {}},
        {"junk and a false sync first",
         joined({{'j', 'u', 'n', 'k', 0xFF, 0xFB, 0x90, 0x64, 1, 2, 3}, clean}), Case::Same, {}},
        {"RIFF/WAVE of MPEG Layer III (0x0055)", riffWrapper(clean, 0x55), Case::Same, {}},
        {"RIFF/WAVE of MPEG (0x0050)", riffWrapper(clean, 0x50), Case::Same, {}},
        {"starts in the middle of the Info frame",
         Bytes(clean.begin() + 100, clean.end()), Case::SameAsWhole, {}},
        {"damaged sync in the first eight frames", damagedSync, Case::Damaged, laterSync},
        {"damaged header in the first eight frames", damagedHeader, Case::Damaged, laterHeader},
        {"six frames and an ID3v1 tag", joined({sixFrames, id3v1}), Case::SixFrames, {}},
        {"six frames and an APE tag", joined({sixFrames, ape}), Case::SixFrames, {}},
        {"six frames and a Lyrics3 tag", joined({sixFrames, lyrics, id3v1}), Case::SixFrames, {}},
    };
    const Decoded plainDecoded = decode(plain);
    const Decoded whole = decode(clean, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = decode(c.file);
        ASSERT_TRUE(d.opened);
        switch (c.expect) {
        case Case::Same:
            EXPECT_TRUE(d.samples == expected.samples);
            break;
        case Case::SameAsWhole:
            EXPECT_TRUE(d.samples == whole.samples);
            break;
        case Case::Damaged: {
            // The frames before the damage decode as before, and some blocks later the stream
            // decodes as before again: as many blocks are lost as for the same damage later on.
            EXPECT_TRUE(std::equal(d.samples.begin(), d.samples.begin() + 2304,
                                   expected.samples.begin()));
            const int lost = lostBlocks(d.samples, expected.samples, 2304);
            EXPECT_GE(lost, 1);
            EXPECT_EQ(lost, lostBlocks(decode(c.later).samples, expected.samples, 2304));
            break;
        }
        case Case::SixFrames:
            // Six blocks and the filterbank's tail.
            ASSERT_EQ(d.samples.size(), 7u * 2304);
            EXPECT_TRUE(std::equal(d.samples.begin(), d.samples.begin() + 6 * 2304,
                                   plainDecoded.samples.begin()));
            break;
        }
    }
}

Bytes repeatedText(std::size_t bytes) {
    const std::string line = "This is not an MPEG audio stream, only a line of text.\n";
    Bytes out;
    while (out.size() < bytes) out.insert(out.end(), line.begin(), line.end());
    return out;
}

// Pure junk is refused, quickly and with a message that says what was found.
TEST(Probe, RefusesJunkWithAMessage) {
    Bytes noise(300000);
    unsigned seed = 7;
    for (auto& b : noise) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(seed >> 23);
    }
    Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
    jpeg.resize(5000, 0x55);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    const std::vector<Case> cases{
        {"noise", noise, "no MPEG audio frames in the first 64 KiB"},
        {"text", repeatedText(20000), "no MPEG audio frames in the first 64 KiB (it is text)"},
        {"JPEG", jpeg, "a JPEG picture, not MPEG audio"},
        {"zeros", Bytes(8 << 20, 0), "no MPEG audio frames in the first 64 KiB (only zero bytes)"},
        {"empty", {}, "empty (0 bytes)"},
        {"only an ID3v2 tag", id3v2(3, 0, 20, 20), "no data after the ID3v2 tags"},
        {"RIFF/WAVE of PCM", riffWrapper(Bytes(4000, 0), 1),
         "a RIFF/WAVE file whose data is not MPEG audio (format tag 0x0050 or 0x0055)"},
        {"free format", readFile(vectorPath("l3-he_free.bit")),
         "free-format MPEG audio (bitrate index 0), which is not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStream input;
        input.open(c.bytes.data(), static_cast<int>(c.bytes.size()));
        MpegAudioDecoder decoder;
        int rate = 0, stereo = 0;
        EXPECT_EQ(decoder.openDecoder(input, rate, stereo, 1, 0, 0), -1);
        EXPECT_STREQ(describeProbeFailure(decoder.probeResult().failure), c.message);
    }
}

}  // namespace
}  // namespace slideshow::test
