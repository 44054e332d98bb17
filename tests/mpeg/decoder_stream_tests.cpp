// The decoder as a Stream: blocks, reading, peeking, seeking, controls and configurations.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "mpeg_test_support.h"

namespace slideshow::test {
namespace {

// A Layer II stereo stream at 32 kHz (49 frames) and its plain sequential decoding.
class DecoderStreamTest : public testing::Test {
protected:
    // The reference comes from a separate complete decoding, so the member decoder still stands at
    // byte 0 when a test begins. A failed assertion here keeps the test body from running.
    void SetUp() override {
        bytes = readFile(vectorPath("l2-fl10.bit"));
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(decodeAll(bytes, {1, 0, 0}, sequential));
        source.open(bytes.data(), static_cast<int>(bytes.size()));
        ASSERT_EQ(decoder.openDecoder(source, rate, stereo, 1, 0, 0), 0);
    }
    // Reads from the current position to the end. The chunk is not a multiple of the 4608-byte
    // block, so the reads start at changing offsets within blocks and cross their borders.
    std::vector<std::uint8_t> readAll() {
        std::vector<std::uint8_t> out;
        std::uint8_t chunk[10000];
        int n = 0;
        while ((n = decoder.read(chunk, sizeof chunk)) > 0) {
            out.insert(out.end(), chunk, chunk + n);
        }
        return out;
    }
    // There is no bounds check: from + count must stay within the sequential output, which is
    // 230400 bytes long.
    std::vector<std::uint8_t> slice(int from, int count) const {
        return {sequential.begin() + from, sequential.begin() + from + count};
    }

    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> sequential;
    // Members are destroyed in reverse order, so the decoder, declared after its source, goes
    // first while the stream it was opened on still exists.
    MemoryStream source;
    MpegAudioDecoder decoder;
    int rate = 0;
    int stereo = 0;
    // One block: 1152 samples of two 16-bit channels.
    static constexpr int blockBytes = 4608;
};

TEST_F(DecoderStreamTest, DeliversOneBlockPerFrameAndTheFilterbankTail) {
    EXPECT_EQ(rate, 32000);
    EXPECT_EQ(stereo, 1);
    // A frame takes 192000 * 1152 / 32000 / 8 = 864 bytes.
    const int frames = static_cast<int>(bytes.size()) / 864;  // 192 kbit/s at 32 kHz
    // The output has one block more than there are frames, 50 for 49, because the filterbank's
    // tail is delivered too. The reported length leaves that block out: 225792 bytes against
    // 230400 actually read.
    EXPECT_EQ(sequential.size(), static_cast<std::size_t>((frames + 1) * blockBytes));
    EXPECT_EQ(decoder.control(CtlGetLength, nullptr, 0), frames * blockBytes);

    // Stopping one byte short shows that the end is reported only once the last byte has been
    // taken, not when the last block has been decoded.
    std::vector<std::uint8_t> pcm(sequential.size() - 1);
    ASSERT_EQ(decoder.read(pcm.data(), static_cast<int>(pcm.size())), static_cast<int>(pcm.size()));
    EXPECT_EQ(decoder.control(CtlAtEnd, nullptr, 0), 0);
    std::uint8_t last = 0;
    EXPECT_EQ(decoder.read(&last, 1), 1);
    EXPECT_EQ(decoder.control(CtlAtEnd, nullptr, 0), 1);
    EXPECT_EQ(decoder.read(&last, 1), 0);
}

// Reads this small cannot be decoded straight into the caller's buffer; each block has to be kept
// and handed out over 4608 calls without losing or repeating a byte at its border.
TEST_F(DecoderStreamTest, ByteByByteGivesTheSameBytesAsWholeBlocks) {
    std::vector<std::uint8_t> bytewise;
    std::uint8_t b = 0;
    while (decoder.read(&b, 1) == 1) {
        bytewise.push_back(b);
    }
    EXPECT_EQ(bytewise, sequential);
}

TEST_F(DecoderStreamTest, PeekDoesNotConsume) {
    // On a seekable decoder peek reads and seeks back, so it may cross blocks.
    std::vector<std::uint8_t> buffer(3 * blockBytes);
    // An odd start makes the peek span three blocks: bytes 100 to 9315 begin in block 0 and end in
    // block 2.
    ASSERT_EQ(decoder.read(buffer.data(), 100), 100);
    EXPECT_EQ(decoder.peek(buffer.data(), 2 * blockBytes), 2 * blockBytes);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + 2 * blockBytes),
              slice(100, 2 * blockBytes));
    EXPECT_EQ(decoder.control(CtlGetPosition, nullptr, 0), 100);
    // Reading the same range again proves that the peek restored the data as well as the reported
    // position.
    ASSERT_EQ(decoder.read(buffer.data(), 2 * blockBytes), 2 * blockBytes);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + 2 * blockBytes),
              slice(100, 2 * blockBytes));
}

TEST_F(DecoderStreamTest, SeekInsideTheHeldBlockDecodesNothing) {
    std::vector<std::uint8_t> buffer(3 * blockBytes);
    decoder.read(buffer.data(), 2 * blockBytes + 10);  // two blocks straight, then pcmBlock
    const int upstreamBefore = source.control(CtlGetPosition, nullptr, 0);
    // The read stopped at byte 9226 and the target is 12216. Both lie in block 2, which covers
    // 9216 to 13823, so moving within the held samples is enough and the upstream position must
    // not change.
    const int target = 2 * blockBytes + 3000;
    EXPECT_EQ(decoder.seek(target), target);
    EXPECT_EQ(source.control(CtlGetPosition, nullptr, 0), upstreamBefore);
    ASSERT_EQ(decoder.read(buffer.data(), 100), 100);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + 100), slice(target, 100));
}

// The 16-bit samples are the same, bit for bit.
void expectSameSamples(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                       int where) {
    const auto x = asShorts(a);
    const auto y = asShorts(b);
    ASSERT_EQ(x.size(), y.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        ASSERT_EQ(x[i], y[i]) << "sample " << i << " after a seek to " << where;
    }
}

TEST_F(DecoderStreamTest, SeeksLandOnTheSequentialOutput) {
    // Priming decodes the block ahead, so the filterbank holds what it held sequentially.
    // Consecutive targets put the filterbank's ring at every position it can have.
    for (const int target : {7 * blockBytes, 7 * blockBytes + 1234, 31 * blockBytes + 2, 6,
                             9 * blockBytes, 12 * blockBytes, 14 * blockBytes, 15 * blockBytes,
                             17 * blockBytes + 500}) {
        ASSERT_EQ(decoder.seek(target), target);
        std::vector<std::uint8_t> buffer(3000);
        ASSERT_EQ(decoder.read(buffer.data(), 3000), 3000);
        expectSameSamples(buffer, slice(target, 3000), target);
    }
}

TEST_F(DecoderStreamTest, SeekToABlockStartLeavesThatBlockToTheRead) {
    // A volume set after the seek reaches the whole block at the target: the seek decoded
    // only the blocks ahead of it (at every ring position of the filterbank).
    for (const int block : {7, 9, 12, 14, 15}) {
        // Full volume is restored before each seek, so the blocks decoded ahead of the target
        // match the sequential run.
        float volume = 1.0f;
        decoder.control(CtlSetVolume, &volume, 0);
        ASSERT_EQ(decoder.seek(block * blockBytes), block * blockBytes);
        // The order matters: the volume changes between the seek and the read. Had the seek
        // already decoded the target block, its samples would come out at full volume and miss the
        // halved values below.
        volume = 0.5f;
        decoder.control(CtlSetVolume, &volume, 0);
        std::vector<std::uint8_t> buffer(blockBytes);
        ASSERT_EQ(decoder.read(buffer.data(), blockBytes), blockBytes);
        const auto quiet = asShorts(buffer);
        const auto loud = asShorts(slice(block * blockBytes, blockBytes));
        int peak = 0;
        for (std::size_t i = 0; i < quiet.size(); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(loud[i])));
            // The first samples still carry the filterbank history of full volume.
            if (i >= 2 * 512) {
                ASSERT_NEAR(quiet[i], loud[i] / 2.0, 2.0) << "block " << block << " sample " << i;
            }
        }
        // In near silence full and half volume would both fall within the tolerance of 2, so the
        // block must contain a loud sample for the comparison to mean anything.
        EXPECT_GT(peak, 1000) << block;
    }
}

TEST_F(DecoderStreamTest, SeekToZeroResetsTheFilterbank) {
    // Five decoded blocks leave history in the filterbank. If the seek kept it, the first samples
    // of the second pass would differ from the sequential output.
    std::vector<std::uint8_t> buffer(5 * blockBytes);
    decoder.read(buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_EQ(decoder.seek(0), 0);
    EXPECT_EQ(readAll(), sequential);
}

TEST_F(DecoderStreamTest, SeekPastTheLengthEndsAtTheLength) {
    const int length = decoder.control(CtlGetLength, nullptr, 0);
    // The position is limited to the reported length, which lies before the tail block, and a
    // negative target becomes 0.
    EXPECT_EQ(decoder.seek(length + 100000), length);
    EXPECT_EQ(decoder.seek(-5), 0);
}

TEST_F(DecoderStreamTest, QuickSeekDecodesNothingAhead) {
    // Setting returns the previous state, 0 here and 1 in the last call, and a nonzero value such
    // as 5 reads back as 1.
    EXPECT_EQ(decoder.control(CtlSetQuickSeek, nullptr, 5), 0);
    EXPECT_EQ(decoder.control(CtlGetQuickSeek, nullptr, 0), 1);
    const int k = 10;
    ASSERT_EQ(decoder.seek(k * blockBytes), k * blockBytes);
    // The upstream stands at the start of block k: nothing was read ahead of it.
    EXPECT_EQ(source.control(CtlGetPosition, nullptr, 0), k * 864);
    EXPECT_EQ(decoder.control(CtlSetQuickSeek, nullptr, 0), 1);
}

TEST_F(DecoderStreamTest, ControlsSwitchOffOnTheirNeutralValues) {
    // Two blocks from block 3, decoded (and primed) with the controls as they are set.
    const int from = 3 * blockBytes;
    // Seeking back on every call decodes the same two blocks afresh, with the filterbank history
    // made under the current controls too. The checks inside are non-fatal because a fatal one
    // cannot be used in a function that returns a value.
    const auto decodeNow = [&] {
        EXPECT_EQ(decoder.seek(from), from);
        std::vector<std::uint8_t> pcm(2 * blockBytes);
        EXPECT_EQ(decoder.read(pcm.data(), 2 * blockBytes), 2 * blockBytes);
        return asShorts(pcm);
    };
    const auto plain = asShorts(slice(from, 2 * blockBytes));
    auto swapped = plain;
    for (std::size_t i = 0; i + 1 < swapped.size(); i += 2) {
        std::swap(swapped[i], swapped[i + 1]);
    }
    // The two matrices differ only in elements 0, 1, 3 and 4: this one passes left and right
    // through, the other exchanges them. The output must therefore match exactly, with no
    // tolerance.
    const float matrix[9] = {1, 0, 1, 0, 1, 1, 0.5f, 0.5f, 1};
    const float swap[9] = {0, 1, 1, 1, 0, 1, 0.5f, 0.5f, 1};
    decoder.control(CtlSetChannelMatrix, const_cast<float*>(swap), 0);
    EXPECT_EQ(decodeNow(), swapped);
    decoder.control(CtlSetChannelMatrix, const_cast<float*>(matrix), 0);
    EXPECT_EQ(decodeNow(), plain);

    // Line gains on a Layer I/II stream are averaged over each subband's 18 lines.
    // (The stream's tone is in subband 0.)
    std::vector<float> gains(576, 1.0f);
    gains[5] = -8.0f;
    decoder.control(CtlSetLineGains, gains.data(), 0);
    const auto lineGained = decodeNow();
    // This proves that the line gains had an effect; otherwise the comparison with the subband
    // gains would say little.
    EXPECT_NE(lineGained, plain);
    std::vector<float> subbands(32, 1.0f);
    subbands[0] = (17 - 8.0f) / 18;
    // The subband gains have to replace the line gains. If the two were multiplied, subband 0
    // would be scaled by 0.25 instead of 0.5.
    decoder.control(CtlSetSubbandGains, subbands.data(), 0);
    const auto subbandGained = decodeNow();
    for (std::size_t i = 0; i < plain.size(); ++i) {
        ASSERT_NEAR(lineGained[i], subbandGained[i], 1) << i;
    }
    gains[5] = 1.0f;
    decoder.control(CtlSetSubbandGains, gains.data(), 0);
    EXPECT_EQ(decodeNow(), plain);

    float half = 0.5f;
    decoder.control(CtlSetVolume, &half, 0);
    const auto halved = decodeNow();
    for (std::size_t i = 0; i < plain.size(); ++i) {
        ASSERT_NEAR(halved[i], plain[i] / 2.0, 2.0) << i;
    }
    // A null pointer in place of a value switches the volume off, so the output is again exactly
    // the plain one.
    decoder.control(CtlSetVolume, nullptr, 0);
    EXPECT_EQ(decodeNow(), plain);
}

TEST(DecoderStream, ChannelMinusTwoGivesEqualLeftAndRight) {
    const auto bytes = readFile(vectorPath("l2-fl10.bit"));
    std::vector<std::uint8_t> pcm;
    int stereo = 0;
    // With -2 the output keeps two channels, as the stereo flag confirms, but both carry the same
    // samples.
    ASSERT_TRUE(decodeAll(bytes, {1, 0, -2}, pcm, nullptr, &stereo));
    EXPECT_EQ(stereo, 1);
    const auto s = asShorts(pcm);
    // Silence would also have equal channels, so at least one sample must differ from zero.
    bool nonZero = false;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        ASSERT_EQ(s[i], s[i + 1]) << i;
        nonZero = nonZero || s[i] != 0;
    }
    EXPECT_TRUE(nonZero);
}

TEST(DecoderStream, NonSeekableUpstreamHasNoLengthAndTheSameOutput) {
    const auto bytes = readFile(vectorPath("l1-fl8.bit"));
    std::vector<std::uint8_t> expected;
    ASSERT_TRUE(decodeAll(bytes, {1, 0, 0}, expected));
    PipeStream pipe;
    pipe.open(bytes);
    MpegAudioDecoder decoder;
    int rate = 0;
    int stereo = 0;
    ASSERT_EQ(decoder.openDecoder(pipe, rate, stereo, 1, 0, 0), 0);
    EXPECT_EQ(decoder.control(CtlGetLength, nullptr, 0), 0);
    EXPECT_EQ(decoder.getFlags() & StreamSeekable, 0u);
    // The seek is refused by returning the unchanged position 0, and the reads below still begin
    // with the first byte.
    EXPECT_EQ(decoder.seek(1000), 0);
    // Without seeking, peek is served from the current block only.
    std::vector<std::uint8_t> pcm(expected.size() + 100);
    const int blockBytes = 4 * 1152;
    ASSERT_EQ(decoder.read(pcm.data(), 10), 10);
    // Of the 9216 bytes asked for, only the 4598 left in the current block are returned.
    EXPECT_EQ(decoder.peek(pcm.data() + 10, 2 * blockBytes), blockBytes - 10);
    // If the peek had consumed anything, this read would overwrite byte 10 with a later one and
    // the comparison of the first 11 bytes would fail.
    EXPECT_EQ(decoder.read(pcm.data() + 10, 1), 1);
    EXPECT_EQ(std::vector<std::uint8_t>(pcm.begin(), pcm.begin() + 11),
              std::vector<std::uint8_t>(expected.begin(), expected.begin() + 11));
    // The buffer has 100 bytes to spare, so the read must come back short exactly at the end of
    // the output.
    EXPECT_EQ(decoder.read(pcm.data() + 11, static_cast<int>(pcm.size()) - 11),
              static_cast<int>(expected.size()) - 11);
    pcm.resize(expected.size());
    EXPECT_EQ(pcm, expected);
}

TEST(DecoderStream, EndsOnAnUpstreamThatNeverReportsItsEnd) {
    const auto bytes = readFile(vectorPath("l2-fl13.bit"));
    std::vector<std::uint8_t> expected;
    ASSERT_TRUE(decodeAll(bytes, {1, 0, 0}, expected));
    PipeStream pipe;
    pipe.open(bytes, false);
    MpegAudioDecoder decoder;
    int rate = 0;
    int stereo = 0;
    ASSERT_EQ(decoder.openDecoder(pipe, rate, stereo, 1, 0, 0), 0);
    // Room for one extra block lets a decoder that runs on past the end show itself in the
    // returned count.
    std::vector<std::uint8_t> pcm(expected.size() + 4608);
    EXPECT_EQ(decoder.read(pcm.data(), static_cast<int>(pcm.size())),
              static_cast<int>(expected.size()));
}

TEST(DecoderStream, RefusesWhatItCannotDecode) {
    // The byte 0x55 has no two adjacent set bits, so no frame sync can be found at any bit offset.
    const std::vector<std::uint8_t> junk(5000, 0x55);
    std::vector<std::uint8_t> pcm;
    EXPECT_FALSE(decodeAll(junk, {1, 0, 0}, pcm));
    const auto bytes = readFile(vectorPath("l2-fl10.bit"));
    EXPECT_FALSE(decodeAll(bytes, {1, 0, 3}, pcm));  // channels 3 is not a configuration
    MemoryStream source;
    source.open(bytes.data(), static_cast<int>(bytes.size()));
    MpegAudioDecoder decoder;
    int rate = 0;
    int stereo = 0;
    // The stream itself is valid, so the refusal can come only from the channel argument. A failed
    // open returns -1 and leaves no stream flags set.
    EXPECT_EQ(decoder.openDecoder(source, rate, stereo, 1, 0, 7), -1);
    EXPECT_EQ(decoder.getFlags(), 0u);
}

TEST(DecoderStream, HalfAndQuarterRateShortenTheBlock) {
    const auto bytes = readFile(vectorPath("l2-fl10.bit"));
    for (int shift = 0; shift <= 2; ++shift) {
        std::vector<std::uint8_t> pcm;
        int rate = 0;
        ASSERT_TRUE(decodeAll(bytes, {0, shift, 1}, pcm, &rate));
        EXPECT_EQ(rate, 32000 >> shift);
        // These are 49 frames plus the tail, each block holding 1152 four-byte floats for one
        // channel. The shift applies to the product: 4608, 2304 and 1152 bytes per block, at
        // 32000, 16000 and 8000 Hz.
        EXPECT_EQ(pcm.size(), 50u * (4 * 1152 >> shift));
    }
}

}  // namespace
}  // namespace slideshow::test
