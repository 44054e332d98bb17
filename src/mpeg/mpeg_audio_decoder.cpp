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
    setStreamLength();
    if (trimStartBytes > 0) {
        readUntrimmed(nullptr, trimStartBytes);
    }

    const unsigned newFlags = upstreamNotSeekable ? StreamReadable : StreamReadable | StreamSeekable;
    openStream(newFlags, 0, outputLimit >= 0 ? outputLimit : blockBytes * totalBlocks);
    return 0;
}

void MpegAudioDecoder::setStreamLength() {
    framesPerBlock = refLayer == 0 ? 3 : (refLayer == 2 && refVersionShift != 0) ? 2 : 1;
    const int frameSamples = 1152 / framesPerBlock;
    const int maxBlocks = INT_MAX / pcmBlockCapacity;
    const VbrHeader& vbr = probe.vbr;
    long long available = LLONG_MAX;
    if (!upstreamNotSeekable) {
        const long long end = upstreamEnd >= 0 ? upstreamEnd
                                               : upstream->control(CtlGetLength, nullptr, 0);
        available = end - probe.audioStart;
    }
    // A frame count that the data cannot hold even in frames of the lowest bitrate is not
    // believed (half of it is allowed for: a clip may be cut short).
    const int rate = sampleRateTable[refSampleRateIndex] >> refVersionShift;
    const long long lowestBitrate =
        1000LL * bitrateTable[(refVersionShift != 0 ? 3 : 0) + refLayer][1];
    const long long smallestFrame = std::max(1LL, lowestBitrate * frameSamples / 8 / rate);
    lengthExact = vbr.frames > 0 && vbr.frames / 2 <= available / smallestFrame ? 1 : 0;
    if (lengthExact) {
        // The blocks of the frames, and the filterbank's tail after the last one.
        totalBlocks = static_cast<int>(std::min<long long>(
            (vbr.frames + framesPerBlock - 1) / framesPerBlock + 1, maxBlocks));
    }
    if (upstreamNotSeekable) {
        totalBlocks = 0;
    }

    trimStartSamples = 0;
    trimStartBytes = 0;
    outputLimit = -1;
    const long long kept = static_cast<long long>(vbr.frames) * frameSamples -
                           vbr.encoderDelay - vbr.encoderPadding;
    if (gapless && refLayer == 2 && vbr.frames > 0 && vbr.encoderDelay >= 0 &&
        vbr.encoderPadding >= 0 && kept > 0 &&
        kept <= static_cast<long long>(maxBlocks - 2) * 1152) {
        const int frameBytes = bytesPerSample * outChannels;
        trimStartSamples = (vbr.encoderDelay + layer3DecoderDelay) >> downsampleShift;
        trimStartBytes = trimStartSamples * frameBytes;
        outputLimit = static_cast<int>((kept >> downsampleShift) * frameBytes);
    }
}

long long MpegAudioDecoder::blockPosition(int k) const {
    if (k <= 0) {
        return probe.audioStart;
    }
    const VbrHeader& vbr = probe.vbr;
    const bool variable = vbr.kind == VbrHeader::Kind::Xing || vbr.kind == VbrHeader::Kind::Vbri;
    if (variable && lengthExact && vbr.bytes > 0) {
        const double fraction = std::min(1.0, static_cast<double>(k) * framesPerBlock / vbr.frames);
        double offset = 0;
        if (vbr.hasToc) {
            // The table gives the byte position, in 256ths, at each percent of the time.
            const double percent = 100.0 * fraction;
            const int i = std::min(99, static_cast<int>(percent));
            const double a = vbr.toc[i];
            const double b = i < 99 ? vbr.toc[i + 1] : 256.0;
            offset = probe.firstFrame + (a + (b - a) * (percent - i)) / 256.0 * vbr.bytes;
        } else {
            offset = probe.audioStart +
                     fraction * (vbr.bytes - (probe.audioStart - probe.firstFrame));
        }
        return std::max<long long>(probe.audioStart, static_cast<long long>(offset));
    }
    return probe.audioStart + (static_cast<long long>(blockRemainder) * k / sampleRate +
                               static_cast<long long>(blockQuotient) * k) * blockUnit;
}

bool MpegAudioDecoder::decodeBlock(std::uint8_t* destination) {
    if (opening) {
        upstreamNotSeekable = (upstream->getFlags() & StreamSeekable) ? 0 : 1;
        if (!probeStream(*upstream, probe)) {
            return false;
        }
        probedBitrate = upstreamNotSeekable ? 0 : probe.bitrate;
        upstreamEnd = probe.dataEnd;
        bitrateVaried = 0;
        // Decoding starts at the first audio frame: junk, tags and a Xing frame are passed.
        if (upstreamNotSeekable) {
            upstream->read(nullptr, probe.audioStart - probe.consumed);
        } else {
            upstream->seek(probe.audioStart);
        }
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
            const double upstreamLength =
                (upstreamEnd >= 0 ? upstreamEnd : upstream->control(CtlGetLength, nullptr, 0)) -
                probe.audioStart;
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

int MpegAudioDecoder::allowedBytes(int count) const {
    if (outputLimit < 0) {
        return count;
    }
    const int delivered = untrimmedPosition() - trimStartBytes;
    return std::clamp(outputLimit - delivered, 0, count);
}

int MpegAudioDecoder::rawRead(void* buffer, int count) {
    return readUntrimmed(static_cast<std::uint8_t*>(buffer), allowedBytes(count));
}

int MpegAudioDecoder::readUntrimmed(std::uint8_t* out, int count) {
    int done = 0;
    while (done < count) {
        if (blockReadPos == blockBytes) {
            if (count - done >= blockBytes) {
                // A whole block is wanted: decode it straight into the caller's buffer.
                if (!decodeBlock(out != nullptr ? out + done : nullptr)) {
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
        if (out != nullptr) {
            std::memcpy(out + done, pcmBlock + blockReadPos, static_cast<std::size_t>(n));
        }
        blockReadPos += n;
        done += n;
    }
    return done;
}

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
    if (outputLimit >= 0) {
        target = std::clamp(target, 0, outputLimit);
    }
    const long long untrimmed = static_cast<long long>(target) + trimStartBytes;
    const int reached = seekUntrimmed(static_cast<int>(std::min<long long>(untrimmed, INT_MAX)));
    return std::max(0, reached - trimStartBytes);
}

int MpegAudioDecoder::seekUntrimmed(int target) {
    const int current = untrimmedPosition();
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
    const long long position = blockPosition(start);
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
