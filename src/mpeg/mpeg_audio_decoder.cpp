// The decoder stream: opening, the frame loop, reading, peeking and seeking in PCM bytes.

#include <algorithm>
#include <climits>
#include <cstring>

#include "mpeg/layer3_frame.h"
#include "mpeg/layer3_tables.h"
#include "mpeg/mpeg_audio_decoder.h"
#include "mpeg/synthesis_tables.h"

namespace slideshow {

// Opening decodes the first block for real: decodeBlock, seeing the opening flag, runs the probe
// and sets up the stages, and only then are the rate, channel count and length known. close()
// comes before the channel check, so a refused call also ends the previous stream.
int MpegAudioDecoder::openDecoder(Stream& source, int& pcmSampleRate, int& stereo,
                                  int sixteenBit, int downsample, int channels) {
    close();
    if (channels != 0 && channels != 1 && channels != 2 && channels != -2) {
        return -1;
    }
    initLayer12Tables();
    initLayer3Tables();

    frames.upstream = &source;
    resetInput(frames.input, source);
    mix.outChannels = channels;
    mix.downsampleShift = std::clamp(downsample, 0, 2);
    opening = 1;
    mix.bytesPerSample = sixteenBit != 0 ? 2 : 4;
    const bool decoded = decodeBlock(pcmBlock);
    opening = 0;
    if (!decoded) {
        return -1;
    }
    // The opening block stays in pcmBlock with blockReadPos 0, so the first read is served from it
    // without decoding again.
    pcmBlockHeld = 1;
    // Both shifts halve the base rate: 44100 with refVersionShift 1 and downsampleShift 1 gives
    // 44100 >> 2 = 11025.
    pcmSampleRate = sampleRateTable[frames.reference.refSampleRateIndex] >>
                    (frames.reference.refVersionShift + mix.downsampleShift);
    stereo = mix.outChannels == 2 ? 1 : 0;
    quickSeek = 0;
    const bool seekable = upstreamNotSeekable == 0;
    const long long end = !seekable                   ? 0
                          : frames.input.dataEnd >= 0 ? frames.input.dataEnd
                                                      : source.control(CtlGetLength, nullptr, 0);
    // INT_MAX / 9216 = 233016 blocks is the most whose bytes still fit an int, even at the largest
    // block size.
    setStreamLength(length, probe, frames.reference, seekable, end - probe.audioStart,
                    gapless != 0,
                    {mix.bytesPerSample * mix.outChannels, mix.downsampleShift,
                     INT_MAX / pcmBlockCapacity});
    // The start trim is decoded and discarded through readUntrimmed, because rawRead already
    // counts positions from after the trim.
    if (length.trimStartBytes > 0) {
        readUntrimmed(nullptr, length.trimStartBytes);
    }

    const unsigned newFlags =
        upstreamNotSeekable ? StreamReadable : StreamReadable | StreamSeekable;
    openStream(newFlags, 0,
               length.outputLimit >= 0 ? length.outputLimit : blockBytes * length.totalBlocks);
    return 0;
}

bool MpegAudioDecoder::openFirstBlock() {
    upstreamNotSeekable = (frames.upstream->getFlags() & StreamSeekable) ? 0 : 1;
    if (!probeStream(*frames.upstream, probe)) {
        return false;
    }
    // The block length comes from the probed bitrate; a non-seekable stream has none.
    const int probedBitrate = upstreamNotSeekable ? 0 : probe.bitrate;
    frames.input.dataEnd = probe.dataEnd;
    frames.reference.bitrateVaried = 0;
    // Decoding starts at the first audio frame: junk, tags and a Xing frame are passed.
    if (upstreamNotSeekable) {
        // A stream that cannot seek is read forward instead, less the bytes the probe has already
        // taken.
        frames.upstream->read(nullptr, probe.audioStart - probe.consumed);
    } else {
        frames.upstream->seek(probe.audioStart);
    }
    endReached = 0;
    if (!readNextHeader(frames, true)) {
        return false;
    }
    // Cleared so that no value from an earlier opening remains; seekUntrimmed subtracts it from
    // the target block.
    blocks.primeBlocks = 0;
    // Other layers are refused here, which is why the default case in decodeBlock can assume Layer
    // III.
    switch (frames.reference.refLayer) {
    case 0: setLayer1BlockLength(blocks, frames.reference, probedBitrate); break;
    case 1: setLayer2BlockLength(blocks, frames.reference, probedBitrate); break;
    case 2:
        setLayer3BlockLength(blocks, frames.reference, probedBitrate);
        setUpLayer3Stream(layer3, frames.reference);
        break;
    default: return false;
    }
    length.totalBlocks = 0;
    if (probedBitrate != 0) {
        const long long end =
            frames.input.dataEnd >= 0 ? frames.input.dataEnd
                                      : frames.upstream->control(CtlGetLength, nullptr, 0);
        // The PCM length must stay within the int range of a Stream's length.
        length.totalBlocks = blocksIn(blocks, static_cast<double>(end - probe.audioStart),
                                      INT_MAX / pcmBlockCapacity);
    }
    return true;
}

// Leaves blockNumber and pcmBlockHeld to its callers, except that an opening sets blockNumber to
// 1. When no further header is found, one last block is still made, and the next call returns
// false.
bool MpegAudioDecoder::decodeBlock(std::uint8_t* destination) {
    if (opening) {
        if (!openFirstBlock()) {
            return false;
        }
    } else if (endReached) {
        return false;
    } else if (!readNextHeader(frames, false)) {
        // The layer decoders turn the missing frame into the filterbank's final tail.
        endReached = 1;
    }

    switch (frames.reference.refLayer) {
    case 0: decodeLayer1Block(layer12, frames, subbandSamples); break;
    case 1: decodeLayer2Block(layer12, frames, subbandSamples); break;
    default:
        decodeLayer3Block(layer3, frames, subbandSamples, {mix.downsampleShift, simdPath()});
        break;
    }

    // This runs between the layer decoder and the synthesis: the channel count comes from the
    // header just read, and the synthesis below needs the mix and a cleared history. configureMix
    // must precede blockBytes, which uses outChannels: 2 bytes x 2 channels x 1152 at half rate is
    // 2304.
    if (opening) {
        initSynthesisTables();
        resetSynthesisState(synthesis);
        configureMix(mix, frames.reference.refModeClass == 3 ? 1 : 2);
        blockBytes = (mix.bytesPerSample * mix.outChannels * 1152) >> mix.downsampleShift;
        blockReadPos = 0;
        blockNumber = 1;
    }
    mixAndSynthesiseBlock(mix, synthesis, subbandSamples, destination, simdPath());
    return true;
}

int MpegAudioDecoder::allowedBytes(int count) {
    if (length.endUndecided && blockNumber >= length.countedBlocks) {
        length.endUndecided = 0;
        if (!endReached && headerFollows(frames.input, *frames.upstream, frames.reference)) {
            // Another stream or more frames than counted: decoding goes on to their end.
            length.outputLimit = -1;
        }
    }
    if (length.outputLimit < 0) {
        return count;
    }
    const int position = untrimmedPosition();
    // With outputLimit 10000, trimStartBytes 2000 and position 11000, 9000 bytes have been
    // delivered and 1000 remain.
    int allowed = std::clamp(length.outputLimit - (position - length.trimStartBytes), 0, count);
    if (length.endUndecided) {
        // Stopping at the end of the last counted block cannot stall a read: at that position
        // blockNumber has reached countedBlocks, so the next call settles the question above.
        const long long lastCounted = static_cast<long long>(length.countedBlocks) * blockBytes;
        allowed = static_cast<int>(std::clamp<long long>(lastCounted - position, 0, allowed));
    }
    return allowed;
}

int MpegAudioDecoder::rawRead(void* buffer, int count) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    int done = 0;
    // allowedBytes is asked again on each pass because its answer can change once the last counted
    // block is decoded. A read shorter than allowed means that decoding has ended.
    while (done < count) {
        const int allowed = allowedBytes(count - done);
        if (allowed == 0) break;
        const int got = readUntrimmed(out + done, allowed);
        done += got;
        if (got < allowed) break;
    }
    return done;
}

int MpegAudioDecoder::readUntrimmed(std::uint8_t* out, int count) {
    int done = 0;
    while (done < count) {
        // blockReadPos equal to blockBytes means the current block is used up. With 4608-byte
        // blocks and 1000 bytes left, a read of 10000 copies 1000, decodes 4608 directly, then
        // copies 4392 from a fresh pcmBlock.
        if (blockReadPos == blockBytes) {
            if (count - done >= blockBytes) {
                // A whole block is wanted: decode it straight into the caller's buffer.
                if (!decodeBlock(out != nullptr ? out + done : nullptr)) {
                    break;
                }
                // pcmBlock still has an older block, so a seek must not reuse it. blockReadPos
                // stays at blockBytes, and raising blockNumber alone moves the position on by one
                // block.
                pcmBlockHeld = 0;
                ++blockNumber;
                done += blockBytes;
                continue;
            }
            if (!decodeBlock(pcmBlock)) {
                break;
            }
            pcmBlockHeld = 1;
            blockReadPos = 0;
            ++blockNumber;
        }
        const int n = std::min(blockBytes - blockReadPos, count - done);
        if (out != nullptr) {
            std::memcpy(out + done, pcmBlock + blockReadPos, static_cast<std::size_t>(n));
        }
        blockReadPos += n;
        done += n;
    }
    return done;
}

// Returns at most the rest of the current block, so possibly less than count. Decoding a new block
// here keeps the position: blockNumber rises by one while blockReadPos falls from blockBytes to 0.
int MpegAudioDecoder::rawPeek(void* buffer, int count) {
    count = allowedBytes(count);
    if (count == 0) {
        return 0;
    }
    if (blockReadPos == blockBytes) {
        if (!decodeBlock(pcmBlock)) {
            return 0;
        }
        pcmBlockHeld = 1;
        blockReadPos = 0;
        ++blockNumber;
    }
    const int n = std::min(count, blockBytes - blockReadPos);
    std::memcpy(buffer, pcmBlock + blockReadPos, static_cast<std::size_t>(n));
    return n;
}

int MpegAudioDecoder::rawSeek(int target) {
    if (upstreamNotSeekable) {
        return 0;
    }
    if (length.outputLimit >= 0) {
        target = std::clamp(target, 0, length.outputLimit);
    }
    // The sum is made in 64 bits, since target plus the trim can exceed an int.
    const long long untrimmed = static_cast<long long>(target) + length.trimStartBytes;
    const int reached = seekUntrimmed(static_cast<int>(std::min<long long>(untrimmed, INT_MAX)));
    return std::max(0, reached - length.trimStartBytes);
}

int MpegAudioDecoder::seekUntrimmed(int target) {
    const int current = untrimmedPosition();
    if (target == current) {
        // Nothing to do; this is also what the close of a seekable stream asks for, and it
        // must not read the upstream again.
        return current;
    }
    target = std::clamp(target, 0, blockBytes * length.totalBlocks);
    const int k = target / blockBytes;
    const int off = target % blockBytes;
    // The target lies in the block already held, so only the read offset moves. With 4608-byte
    // blocks, target 10000 gives k = 2 and off = 784, held when blockNumber is 3.
    if (k == blockNumber - 1 && pcmBlockHeld) {
        blockReadPos = off;
        return target;
    }

    blockNumber = k;
    pcmBlockHeld = 0;
    // One extra block before the target refills the synthesis history; quick seek skips it.
    const int prime = quickSeek ? 0 : 1;
    int start = k - blocks.primeBlocks - prime;
    // Counts the priming blocks that would lie before the stream's start: k = 1 with primeBlocks 2
    // and prime 1 gives start -2, so deficit is 2 and start becomes 0.
    const int deficit = start < 0 ? -start : 0;
    start += deficit;

    // The byte position of block start, kept inside the upstream: a seek beyond its end
    // would rewind a memory stream to its beginning.
    const long long position = blockPosition(length, probe, blocks, start);
    const long long upstreamLength = frames.upstream->control(CtlGetLength, nullptr, 0);
    frames.upstream->seek(static_cast<int>(std::min(position, upstreamLength)));
    // Bytes buffered from the old position must go, and endReached is cleared so that decoding can
    // resume after the end was reached.
    frames.input.inputBitPos = 0;
    frames.input.inputFill = 0;
    endReached = 0;

    if (frames.reference.refLayer == 2) {
        primeLayer3(layer3, frames, subbandSamples, {mix.downsampleShift, simdPath()},
                    blocks.primeBlocks, deficit, prime != 0);
    }
    if (prime) {
        // With prime set this holds only for k = 0, where no earlier block exists to fill the
        // history.
        if (deficit == blocks.primeBlocks + 1) {
            resetSynthesisState(synthesis);
        } else {
            // Start the ring where sequential decoding has it at block k - 1: that block
            // refills the whole history, so the output after the seek is bit for bit the
            // sequential one (the window sums round differently at other ring positions).
            synthesis.offset = (-4 * (k - 1)) & 15;
            decodeBlock(nullptr);
        }
    }
    // Inside a block, block k is decoded now and read from off. Otherwise the position is the end
    // of block k - 1, and the next read decodes block k, straight into the caller's buffer if it
    // wants a whole block.
    if (off != 0 && decodeBlock(pcmBlock)) {
        pcmBlockHeld = 1;
        ++blockNumber;
        blockReadPos = off;
    } else {
        blockReadPos = blockBytes;
    }
    return (blockNumber - 1) * blockBytes + blockReadPos;
}

}  // namespace slideshow
