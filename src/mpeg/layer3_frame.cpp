// The Layer III stages as operations of the decoder: the per-block driver, the side
// information and reservoir, the per-stream set-up and the end-of-stream flush.

#include <algorithm>

#include "mpeg/layer3_huffman.h"
#include "mpeg/layer3_hybrid.h"
#include "mpeg/layer3_requantise.h"
#include "mpeg/layer3_scale_factors.h"
#include "mpeg/layer3_side_info.h"
#include "mpeg/mpeg_audio_decoder.h"

namespace slideshow {

namespace {

// The band-table row of the stream; headers that differ from the reference are never decoded.
int streamBandRow(int sampleRateIndex, int versionShift) {
    return std::clamp(sampleRateIndex, 0, 2) + 3 * std::clamp(versionShift, 0, 2);
}

// Writes the pending overlap of both channels into granule slots first..1 and empties it.
void flushOverlap(float (*subbandSamples)[36][32], float (*overlap)[576], int first) {
    for (int slot = first; slot < 2; ++slot)
        for (int ch = 0; ch < 2; ++ch)
            for (int sb = 0; sb < 32; ++sb)
                for (int j = 0; j < 18; ++j) {
                    float& pending = overlap[ch][32 * j + sb];
                    subbandSamples[ch][18 * slot + j][sb] = (sb & j & 1) ? -pending : pending;
                    pending = 0.0f;
                }
}

}  // namespace

void MpegAudioDecoder::decodeLayer3Frame() {
    const int frames = refVersionShift == 0 ? 1 : 2;
    for (int f = 0; f < frames; ++f) {
        if (f > 0) readHeader(false);
        if (header.bitrateIndex == 0) {
            flushOverlap(subbandSamples, layer3.overlapBuffer, f);
            return;
        }
        Layer3SideInfo side;
        readLayer3SideInfo(&side);
        const int channels = header.mode == 3 ? 1 : 2;
        const int granules = header.versionShift == 0 ? 2 : 1;
        for (int g = 0; g < granules; ++g) {
            for (int c = 0; c < channels; ++c) {
                readScaleFactors(side.info[c][g], layer3.layer3ScaleFactors[c]);
                decodeHuffmanLines(side.info[c][g], layer3.frequencyLines[c]);
                requantiseLines(side.info[c][g], layer3.frequencyLines[c],
                                layer3.layer3ScaleFactors[c]);
            }
            if (header.mode == 1)
                processJointStereo(side.info[1][g], layer3.frequencyLines,
                                   layer3.layer3ScaleFactors[1]);
            for (int c = 0; c < channels; ++c)
                hybridFilterbank(side.info[c][g], &subbandSamples[c][18 * (f + g)],
                                 layer3.overlapBuffer[c], layer3.frequencyLines[c]);
        }
    }
}

void MpegAudioDecoder::readLayer3SideInfo(Layer3SideInfo* info) {
    const Layer3FrameFormat format{header.versionShift, header.mode, header.modeExtension,
                                   streamBandRow(header.sampleRateIndex, header.versionShift)};
    const int mainDataBegin = parseLayer3SideInfo(inputBuffer, inputBitPos, format, info);
    int mainDataBytes =
        layer3MainDataBytes(header.versionShift, header.bitrateIndex, header.sampleRateIndex,
                            header.padding, header.mode, header.crcPresent);
    // The input buffer and its zero guard bound what a damaged frame may take.
    const int byte = inputBitPos >> 3;
    mainDataBytes = std::clamp(mainDataBytes, 0,
                               std::max(0, inputCapacity + inputGuard - byte));
    fillLayer3Reservoir(layer3, mainDataBegin, inputBuffer + byte, mainDataBytes);
    inputBitPos += 8 * mainDataBytes;
    layer3.reservoirBitPos = 0;
    bitBase = layer3.bitReservoir;
    bitCursor = &layer3.reservoirBitPos;
}

void MpegAudioDecoder::setUpLayer3Stream() {
    buildLayer3ReorderTables(layer3, streamBandRow(refSampleRateIndex, refVersionShift));
    for (auto& channel : layer3.overlapBuffer)
        std::fill(std::begin(channel), std::end(channel), 0.0f);
    layer3.reservoirFill = 0;
    layer3.layer3EqualiserOn = 0;
}

void MpegAudioDecoder::readScaleFactors(const Layer3GranuleInfo& info, int* scaleFactors) {
    readLayer3ScaleFactors(layer3, info, scaleFactors, header.versionShift);
}

void MpegAudioDecoder::decodeHuffmanLines(const Layer3GranuleInfo& info, float* lines) {
    decodeLayer3Lines(layer3, info, lines);
}

void MpegAudioDecoder::requantiseLines(const Layer3GranuleInfo& info, float* lines,
                                       const int* scaleFactors) {
    requantiseLayer3Lines(info, lines, scaleFactors,
                          streamBandRow(header.sampleRateIndex, header.versionShift),
                          header.versionShift);
}

void MpegAudioDecoder::processJointStereo(const Layer3GranuleInfo& rightInfo, float (*lines)[576],
                                          const int* rightScaleFactors) {
    processLayer3JointStereo(layer3, rightInfo, lines, rightScaleFactors,
                             {header.modeExtension, header.versionShift,
                              streamBandRow(header.sampleRateIndex, header.versionShift),
                              downsampleShift});
}

void MpegAudioDecoder::hybridFilterbank(const Layer3GranuleInfo& info, float (*out)[32],
                                        float* overlap, float* lines) {
    layer3HybridFilterbank(layer3, info, out, overlap, lines,
                           {downsampleShift, streamBandRow(refSampleRateIndex, refVersionShift),
                            simdPath()});
}

}  // namespace slideshow
