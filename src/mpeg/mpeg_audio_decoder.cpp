// The decoder stream: opening, the frame loop, reading, peeking and seeking in PCM bytes.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "mpeg/layer3_tables.h"
#include "mpeg/mpeg_audio_decoder.h"

namespace slideshow {

int MpegAudioDecoder::openDecoder(Stream& source, int& pcmSampleRate, int& stereo,
                                  int sixteenBit, int downsample, int channels) {
    close();
    if (channels != 0 && channels != 1 && channels != 2 && channels != -2) {
        return -1;
    }
    initLayer12Tables();
    initLayer3Tables();

    upstream = &source;
    resetInput();
    outChannels = channels;
    downsampleShift = std::clamp(downsample, 0, 2);
    opening = 1;
    bytesPerSample = sixteenBit != 0 ? 2 : 4;
    const bool decoded = decodeBlock(pcmBlock);
    opening = 0;
    if (!decoded) {
        return -1;
    }
    pcmBlockHeld = 1;
    pcmSampleRate = sampleRateTable[refSampleRateIndex] >> (refVersionShift + downsampleShift);
    stereo = outChannels == 2 ? 1 : 0;
    quickSeek = 0;

    const unsigned newFlags = upstreamNotSeekable ? StreamReadable : StreamReadable | StreamSeekable;
    openStream(newFlags, 0, blockBytes * totalBlocks);
    return 0;
}

bool MpegAudioDecoder::decodeBlock(std::uint8_t* destination) {
    if (opening) {
        upstreamNotSeekable = (upstream->getFlags() & StreamSeekable) ? 0 : 1;
        int layer = 0;
        int versionShift = 0;
        int rate = 0;
        int twoChannels = 0;
        int bitrate = 0;
        if (!probeStream(*upstream, layer, versionShift, rate, twoChannels, bitrate)) {
            return false;
        }
        probedBitrate = upstreamNotSeekable ? 0 : bitrate;
        endReached = 0;
    }
    if (endReached) {
        return false;
    }
    if (!readHeader(opening != 0)) {
        if (opening) {
            return false;
        }
        // The layer decoders turn the missing frame into the filterbank's final tail.
        endReached = 1;
    }
    if (opening) {
        primeBlocks = 0;
        switch (refLayer) {
        case 0: setLayer1BlockLength(probedBitrate); break;
        case 1: setLayer2BlockLength(probedBitrate); break;
        case 2: setLayer3BlockLength(probedBitrate); break;
        default: return false;
        }
        totalBlocks = 0;
        if (probedBitrate != 0) {
            const double upstreamLength = upstream->control(CtlGetLength, nullptr, 0);
            const double blockScaled =
                (static_cast<double>(blockQuotient) * sampleRate + blockRemainder) * blockUnit;
            const double blocks =
                std::floor((upstreamLength + blockUnit) * sampleRate / blockScaled + 0.5);
            // The PCM length must stay within the int range of a Stream's length.
            const double maxBlocks = static_cast<double>(INT_MAX / pcmBlockCapacity);
            totalBlocks = static_cast<int>(std::clamp(blocks, 0.0, maxBlocks));
        }
    }

    switch (refLayer) {
    case 0: decodeLayer1Block(); break;
    case 1: decodeLayer2Block(); break;
    default: decodeLayer3Frame(); break;
    }

    if (opening) {
        sourceChannels = refModeClass == 3 ? 1 : 2;
        initSynthesis();
        blockBytes = (bytesPerSample * outChannels * 1152) >> downsampleShift;
        blockReadPos = 0;
        blockNumber = 1;
    }
    synthesiseBlock(destination);
    return true;
}

int MpegAudioDecoder::rawRead(void* buffer, int count) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    int done = 0;
    while (done < count) {
        if (blockReadPos == blockBytes) {
            if (count - done >= blockBytes) {
                // A whole block is wanted: decode it straight into the caller's buffer.
                if (!decodeBlock(out + done)) {
                    break;
                }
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
        std::memcpy(out + done, pcmBlock + blockReadPos, static_cast<std::size_t>(n));
        blockReadPos += n;
        done += n;
    }
    return done;
}

int MpegAudioDecoder::rawPeek(void* buffer, int count) {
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
    const int current = (blockNumber - 1) * blockBytes + blockReadPos;
    if (target == current) {
        // Nothing to do; this is also what the close of a seekable stream asks for, and it
        // must not read the upstream again.
        return current;
    }
    target = std::clamp(target, 0, blockBytes * totalBlocks);
    const int k = target / blockBytes;
    const int off = target % blockBytes;
    if (k == blockNumber - 1 && pcmBlockHeld) {
        blockReadPos = off;
        return target;
    }

    blockNumber = k;
    pcmBlockHeld = 0;
    const int prime = quickSeek ? 0 : 1;
    int start = k - primeBlocks - prime;
    const int deficit = start < 0 ? -start : 0;
    start += deficit;

    // The byte position of block start, kept inside the upstream: a seek beyond its end
    // would rewind a memory stream to its beginning.
    const long long position =
        (static_cast<long long>(blockRemainder) * start / sampleRate +
         static_cast<long long>(blockQuotient) * start) * blockUnit;
    const long long upstreamLength = upstream->control(CtlGetLength, nullptr, 0);
    upstream->seek(static_cast<int>(std::min(position, upstreamLength)));
    inputBitPos = 0;
    inputFill = 0;
    endReached = 0;

    if (refLayer == 2) {
        primeLayer3(deficit);
    }
    if (prime) {
        if (deficit == primeBlocks + 1) {
            resetSynthesis();
        } else {
            // Start the ring where sequential decoding has it at block k - 1: that block
            // refills the whole history, so the output after the seek is bit for bit the
            // sequential one (the window sums round differently at other ring positions).
            synthesis.offset = (-4 * (k - 1)) & 15;
            decodeBlock(nullptr);
        }
    }
    if (off != 0 && decodeBlock(pcmBlock)) {
        pcmBlockHeld = 1;
        ++blockNumber;
        blockReadPos = off;
    } else {
        blockReadPos = blockBytes;
    }
    return (blockNumber - 1) * blockBytes + blockReadPos;
}

void MpegAudioDecoder::primeLayer3(int deficit) {
    const int prime = quickSeek ? 0 : 1;
    if (deficit >= primeBlocks && prime) {
        for (auto& channel : layer3.overlapBuffer) {
            std::fill(std::begin(channel), std::end(channel), 0.0f);
        }
    }
    layer3.reservoirFill = 0;
    const int framesPerBlock = refVersionShift != 0 ? 2 : 1;
    for (int i = deficit; i < primeBlocks; ++i) {
        if (i < primeBlocks - prime) {
            // Fill the bit reservoir only.
            for (int f = 0; f < framesPerBlock; ++f) {
                if (!readHeader(false)) {
                    return;
                }
                readLayer3SideInfo(nullptr);
            }
        } else {
            // The last block ahead is decoded to fill the overlap; its output is dropped.
            if (!readHeader(false)) {
                return;
            }
            decodeLayer3Frame();
        }
    }
}

}  // namespace slideshow
