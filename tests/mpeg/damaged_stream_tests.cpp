// Joined and damaged streams as players meet them: nothing loud is decoded from foreign or
// damaged data, and nothing is lost where frames go on.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "encoder_runs.h"
#include "mpeg/frame_header.h"
#include "mpeg_test_support.h"

namespace slideshow::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Pcm {
    bool opened = false;
    std::vector<std::int16_t> samples;
};

Pcm decode16(const Bytes& bytes) {
    Pcm out;
    std::vector<std::uint8_t> pcm;
    DecodeOptions options;
    options.sixteenBit = 1;
    out.opened = decodeAll(bytes, options, pcm);
    out.samples = asShorts(pcm);
    return out;
}

// Samples at (or a step from) full scale.
int fullScale(const std::vector<std::int16_t>& samples) {
    int n = 0;
    for (std::int16_t s : samples) n += s >= 32767 || s <= -32767;
    return n;
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Writes the n-bit value at bit position bit of bytes, most significant bit first.
void putBits(Bytes& bytes, std::size_t bit, int n, unsigned value) {
    for (int i = 0; i < n; ++i, ++bit) {
        const auto mask = static_cast<std::uint8_t>(0x80u >> (bit & 7));
        if ((value >> (n - 1 - i)) & 1u) {
            bytes[bit >> 3] |= mask;
        } else {
            bytes[bit >> 3] &= static_cast<std::uint8_t>(~mask);
        }
    }
}

struct Encodes {
    Bytes mpeg1;       // lame, 128 kbit/s, 44.1 kHz stereo, with its Info frame
    Bytes mpeg2Mono;   // lame, 64 kbit/s, 22.05 kHz mono
    Bytes layer2;      // twolame, 192 kbit/s, 44.1 kHz stereo
    Bytes mpeg1At48;   // lame, 160 kbit/s, 48 kHz stereo
};

const Encodes& encodes() {
    static const Encodes e = [] {
        Encodes made;
        if (!haveTool("lame") || !haveTool("twolame")) return made;
        const auto source = knownSignal(44100, 2, 2.0);
        made.mpeg1 = encode("lame --quiet -b 128", source, 44100, 2);
        made.mpeg2Mono = encode("lame --quiet -b 64 --resample 22.05 -m m", source, 44100, 2);
        made.layer2 = encode("twolame --quiet -b 192", source, 44100, 2);
        made.mpeg1At48 = encode("lame --quiet -b 160 --resample 48", source, 44100, 2);
        return made;
    }();
    return e;
}

bool haveEncodes() {
    const Encodes& e = encodes();
    return !e.mpeg1.empty() && !e.mpeg2Mono.empty() && !e.layer2.empty() &&
           !e.mpeg1At48.empty();
}

// Files of different formats joined, and foreign frames inside a stream: the frames of the
// first format decode, the others are passed over, and no false sync in them gives a sample.
TEST(DamagedStream, JoinedFormatsGiveNoFullScaleSample) {
    ASSERT_TRUE(haveEncodes()) << "lame and twolame are needed";
    const Encodes& e = encodes();
    const std::vector<std::size_t> frames = frameOffsets(e.mpeg1);
    ASSERT_GT(frames.size(), 40u);
    const auto at = static_cast<std::ptrdiff_t>(frames[30]);
    const Bytes foreignInside = joined({Bytes(e.mpeg1.begin(), e.mpeg1.begin() + at),
                                        Bytes(e.mpeg2Mono.begin(), e.mpeg2Mono.begin() + 3000),
                                        Bytes(e.mpeg1.begin() + at, e.mpeg1.end())});
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"MPEG-1 then MPEG-2 mono", joined({e.mpeg1, e.mpeg2Mono})},
        {"MPEG-2 mono then MPEG-1", joined({e.mpeg2Mono, e.mpeg1})},
        {"Layer III then Layer II", joined({e.mpeg1, e.layer2})},
        {"Layer II then Layer III", joined({e.layer2, e.mpeg1})},
        {"44.1 kHz then 48 kHz", joined({e.mpeg1, e.mpeg1At48})},
        {"48 kHz then MPEG-2 mono", joined({e.mpeg1At48, e.mpeg2Mono})},
        {"foreign frames inside", foreignInside},
    };
    const std::size_t clean = decode16(e.mpeg1).samples.size();
    for (const auto& c : cases) {
        const Pcm pcm = decode16(c.file);
        ASSERT_TRUE(pcm.opened) << c.name;
        EXPECT_EQ(fullScale(pcm.samples), 0) << c.name;
        EXPECT_GT(pcm.samples.size(), 1000u) << c.name;
    }
    // The frame count of the Info frame still holds: no frame after the foreign ones is lost.
    EXPECT_EQ(decode16(foreignInside).samples.size(), clean);
}

// The Info frame's count gives the length and the gapless end only where the stream ends:
// frames after the counted ones play.
TEST(DamagedStream, FramesAfterTheCountPlay) {
    ASSERT_TRUE(haveEncodes()) << "lame and twolame are needed";
    const Bytes& once = encodes().mpeg1;
    const std::size_t clean = decode16(once).samples.size();
    ASSERT_GT(clean, 0u);
    // At most the second copy's Info frame, its encoder delay, the padding of the first and
    // the decoder's tail: four frames of two channels.
    const std::size_t slack = 2 * 4 * 1152;

    const std::size_t twice = decode16(joined({once, once})).samples.size();
    EXPECT_GE(twice, 2 * clean);
    EXPECT_LE(twice, 2 * clean + slack);

    // Two tagged files joined: the first one's ID3v1 tag, then the second one's ID3v2 tag,
    // longer than any look-ahead (as a cover picture makes it), before its frames.
    Bytes id3v1(128, ' ');
    std::memcpy(id3v1.data(), "TAGSong", 7);
    constexpr std::uint32_t tagBody = 40000;
    Bytes id3v2 = {'I', 'D', '3', 3, 0, 0, static_cast<std::uint8_t>(tagBody >> 21 & 0x7F),
                   static_cast<std::uint8_t>(tagBody >> 14 & 0x7F),
                   static_cast<std::uint8_t>(tagBody >> 7 & 0x7F),
                   static_cast<std::uint8_t>(tagBody & 0x7F)};
    std::mt19937 random(7);
    for (std::uint32_t i = 0; i < tagBody; ++i) id3v2.push_back(static_cast<std::uint8_t>(random()));
    const Pcm tagged = decode16(joined({once, id3v1, id3v2, once}));
    EXPECT_GE(tagged.samples.size(), 2 * clean);
    EXPECT_LE(tagged.samples.size(), 2 * clean + slack);
    EXPECT_EQ(fullScale(tagged.samples), 0);

    Bytes short10 = once;
    const auto info = std::search(short10.begin(), short10.end(), "Info", "Info" + 4);
    ASSERT_NE(info, short10.end());
    ASSERT_TRUE(info[7] & 1);  // the frame-count flag
    const std::size_t countAt = static_cast<std::size_t>(info - short10.begin()) + 8;
    const std::uint32_t count = (std::uint32_t{short10[countAt]} << 24) |
                                (std::uint32_t{short10[countAt + 1]} << 16) |
                                (std::uint32_t{short10[countAt + 2]} << 8) |
                                short10[countAt + 3];
    putBits(short10, 8 * countAt, 32, count - 10);
    const std::size_t played = decode16(short10).samples.size();
    EXPECT_GE(played, clean);
    EXPECT_LE(played, clean + slack);
}

// Side information beyond the limits the standard implies decodes to silence, not noise.
TEST(DamagedStream, DamagedSideInformationGivesNoFullScaleBurst) {
    ASSERT_TRUE(haveEncodes()) << "lame and twolame are needed";
    const Bytes& clip = encodes().mpeg1;  // MPEG-1 stereo without CRC
    const std::vector<std::size_t> frames = frameOffsets(clip);
    ASSERT_GT(frames.size(), 30u);
    // After main_data_begin (9 bits), the private bits (3) and scfsi (8), four records of 59
    // bits: part2_3_length 12, big_values 9, global_gain 8, scalefac_compress 4,
    // window_switching 1, then block_type 2 when switching.
    constexpr int firstRecord = 20;
    constexpr int recordBits = 59;
    struct Field {
        int offset;
        int bits;
        unsigned value;
    };
    const Field loudest{21, 8, 255};  // global_gain
    const struct {
        const char* name;
        std::vector<Field> fields;
        std::size_t firstFrame, lastFrame;  // frames damaged (0 is the Info frame)
    } cases[] = {
        {"big_values over 288", {{12, 9, 511}, loudest}, 10, 20},
        {"window switching with the normal block type", {{33, 1, 1}, {34, 2, 0}, loudest}, 10, 20},
        {"part2_3_length past frame and reservoir", {{0, 12, 4095}, loudest}, 10, 20},
        {"main data before the first frame", {{-firstRecord, 9, 511}, loudest}, 1, 2},
    };
    for (const auto& c : cases) {
        Bytes damaged = clip;
        for (std::size_t f = c.firstFrame; f < c.lastFrame; ++f) {
            const std::size_t side = 8 * (frames[f] + 4);
            for (int r = 0; r < 4; ++r) {
                for (const Field& field : c.fields) {
                    const std::size_t bit = field.offset < 0
                                                ? side
                                                : side + firstRecord + recordBits * r +
                                                      static_cast<std::size_t>(field.offset);
                    putBits(damaged, bit, field.bits, field.value);
                }
            }
        }
        const Pcm pcm = decode16(damaged);
        ASSERT_TRUE(pcm.opened) << c.name;
        EXPECT_EQ(fullScale(pcm.samples), 0) << c.name;
    }
}

// Random damage to real encodes: a fixed seed, three kinds of damage (a few random bytes, a
// burst of random bytes, flipped bits) past the first frames. Damaged data that is still
// within the standard's limits (a scale factor, a global gain) can decode loud, as in any
// decoder: the bound allows 20 full-scale samples per mutation on average (about 4,500 are
// seen over the 300), where unchecked side information, Huffman data and Layer II
// allocations give about 20,000.
TEST(DamagedStream, RandomMutationsStayQuiet) {
    ASSERT_TRUE(haveEncodes()) << "lame and twolame are needed";
    const Encodes& e = encodes();
    const Bytes* clips[] = {&e.mpeg1, &e.mpeg2Mono, &e.layer2};
    int cleanFullScale = 0;
    for (const Bytes* clip : clips) cleanFullScale += fullScale(decode16(*clip).samples);
    EXPECT_EQ(cleanFullScale, 0);

    std::mt19937 random(20261229);
    auto below = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    constexpr int mutations = 300;
    int mutatedFullScale = 0;
    int loudFiles = 0;
    for (int i = 0; i < mutations; ++i) {
        Bytes b = *clips[i % 3];
        const std::size_t from = 1024;
        const std::size_t span = b.size() - from;
        switch (below(3)) {
        case 0:
            for (std::size_t k = below(8) + 1; k > 0; --k) {
                b[from + below(span)] = static_cast<std::uint8_t>(below(256));
            }
            break;
        case 1: {
            const std::size_t at = from + below(span - 300);
            for (std::size_t k = below(297) + 4; k > 0; --k) {
                b[at + k] = static_cast<std::uint8_t>(below(256));
            }
            break;
        }
        default:
            for (std::size_t k = below(32) + 1; k > 0; --k) {
                b[from + below(span)] ^= static_cast<std::uint8_t>(1u << below(8));
            }
            break;
        }
        const int loud = fullScale(decode16(b).samples);
        mutatedFullScale += loud;
        loudFiles += loud > 0;
    }
    std::printf("full-scale samples over %d mutations: %d, in %d files\n", mutations,
                mutatedFullScale, loudFiles);
    EXPECT_LE(mutatedFullScale, cleanFullScale + 20 * mutations);
}

}  // namespace
}  // namespace slideshow::test
