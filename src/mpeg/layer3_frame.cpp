// The Layer III frame stage: the per-block driver, the side information and reservoir, the
// per-stream set-up, the end-of-stream flush and the priming of a seek.

#include "mpeg/layer3_frame.h"

#include <algorithm>

#include "mpeg/layer3_huffman.h"
#include "mpeg/layer3_hybrid.h"
#include "mpeg/layer3_requantise.h"
#include "mpeg/layer3_scale_factors.h"
#include "mpeg/layer3_side_info.h"

namespace slideshow {

namespace {

// The band-table row of the stream; headers that differ from the reference are never decoded.
int streamBandRow(int sampleRateIndex, int versionShift) {
    // There are three rows per version, one for each sample rate: rate index 1 with version shift
    // 1 gives row 4. The clamps keep the row within 0 to 8 even for reserved values.
    return std::clamp(sampleRateIndex, 0, 2) + 3 * std::clamp(versionShift, 0, 2);
}

// Writes the pending overlap of both channels into granule slots first..1 and empties it.
void flushOverlap(float (*subbandSamples)[36][32], float (*overlap)[576], int first) {
    for (int slot = first; slot < 2; ++slot)
        for (int ch = 0; ch < 2; ++ch)
            for (int sb = 0; sb < 32; ++sb)
                for (int j = 0; j < 18; ++j) {
                    float& pending = overlap[ch][32 * j + sb];
                    // Odd time slots of odd subbands change sign, the frequency inversion that the
                    // polyphase synthesis expects. The overlap is stored by time slot, 32 subbands
                    // to each.
                    subbandSamples[ch][18 * slot + j][sb] = (sb & j & 1) ? -pending : pending;
                    // Emptying the value here makes a following granule silent: with first = 0 the
                    // overlap sounds in granule 0 and granule 1 gets zeros.
                    pending = 0.0f;
                }
}

}  // namespace

void decodeLayer3Block(Layer3State& state, FrameReader& frames, SubbandBlock& samples,
                       const Layer3BlockFormat& format) {
    const FrameHeader& header = frames.header;
    const HeaderReference& reference = frames.reference;
    const int frameCount = reference.refVersionShift == 0 ? 1 : 2;
    for (int f = 0; f < frameCount; ++f) {
        if (f > 0) readNextHeader(frames, false);
        if (header.bitrateIndex == 0) {
            flushOverlap(samples, state.overlapBuffer, f);
            return;
        }
        Layer3SideInfo side;
        readLayer3Frame(state, frames, &side);
        const int channels = header.mode == 3 ? 1 : 2;
        const int granules = header.versionShift == 0 ? 2 : 1;
        const int bandRow = streamBandRow(header.sampleRateIndex, header.versionShift);
        for (int g = 0; g < granules; ++g) {
            if (side.info[0][g].damaged) {
                // Damaged side information decodes to silence; the overlap still plays out.
                for (int c = 0; c < channels; ++c) {
                    std::fill(std::begin(state.frequencyLines[c]),
                              std::end(state.frequencyLines[c]), 0.0f);
                    layer3HybridFilterbank(
                        state, Layer3GranuleInfo{}, &samples[c][18 * (f + g)],
                        state.overlapBuffer[c], state.frequencyLines[c],
                        {format.downsampleShift,
                         streamBandRow(reference.refSampleRateIndex, reference.refVersionShift),
                         format.path});
                }
                continue;
            }
            for (int c = 0; c < channels; ++c) {
                const Layer3GranuleInfo& info = side.info[c][g];
                readLayer3ScaleFactors(state, info, state.layer3ScaleFactors[c],
                                       header.versionShift);
                decodeLayer3Lines(state, info, state.frequencyLines[c]);
                requantiseLayer3Lines(info, state.frequencyLines[c], state.layer3ScaleFactors[c],
                                      bandRow, header.versionShift);
            }
            if (header.mode == 1)
                processLayer3JointStereo(state, side.info[1][g], state.frequencyLines,
                                         state.layer3ScaleFactors[1],
                                         {header.modeExtension, header.versionShift, bandRow,
                                          format.downsampleShift});
            for (int c = 0; c < channels; ++c)
                layer3HybridFilterbank(
                    state, side.info[c][g], &samples[c][18 * (f + g)], state.overlapBuffer[c],
                    state.frequencyLines[c],
                    {format.downsampleShift,
                     streamBandRow(reference.refSampleRateIndex, reference.refVersionShift),
                     format.path});
        }
    }
}

void readLayer3Frame(Layer3State& state, FrameReader& frames, Layer3SideInfo* info) {
    const FrameHeader& header = frames.header;
    FrameInput& input = frames.input;
    const Layer3FrameFormat format{header.versionShift, header.mode, header.modeExtension,
                                   streamBandRow(header.sampleRateIndex, header.versionShift)};
    const int mainDataBegin =
        parseLayer3SideInfo(input.inputBuffer, input.inputBitPos, format, info);
    int mainDataBytes = layer3MainDataBytes(header);
    // After a gap the reservoir lacks the main data of the frames lost in it; its older bytes
    // would be taken for theirs.
    if (input.headerAfterGap) state.reservoirFill = 0;
    // The input buffer and its zero guard bound what a damaged frame may take.
    const int byte = input.inputBitPos >> 3;
    mainDataBytes = std::clamp(
        mainDataBytes, 0, std::max(0, FrameInput::inputCapacity + FrameInput::inputGuard - byte));
    if (info != nullptr) {
        // Main data that begins before what the reservoir holds (at the start, or after a
        // damaged frame) is not there to decode: every granule is damaged.
        const bool held = mainDataBegin <= state.reservoirFill;
        markDamagedLayer3Granules(*info, format, held ? 8 * (mainDataBegin + mainDataBytes) : -1);
    }
    fillLayer3Reservoir(state, mainDataBegin, input.inputBuffer + byte, mainDataBytes);
    input.inputBitPos += 8 * mainDataBytes;
    state.reservoirBitPos = 0;
}

// The reference must already hold the stream's first header, because the reorder tables are built
// for its band row.
void setUpLayer3Stream(Layer3State& state, const HeaderReference& reference) {
    buildLayer3ReorderTables(
        state, streamBandRow(reference.refSampleRateIndex, reference.refVersionShift));
    for (auto& channel : state.overlapBuffer)
        std::fill(std::begin(channel), std::end(channel), 0.0f);
    // Main data left from an earlier stream must not serve as the start of this one's first frame.
    state.reservoirFill = 0;
    state.layer3EqualiserOn = 0;
}

// Runs through blocks skipped to blocks - 1 ahead of the seek target. With blocks = 3, skipped = 1
// and decodeLast set, block 1 only feeds the reservoir and block 2 is decoded into samples.
void primeLayer3(Layer3State& state, FrameReader& frames, SubbandBlock& samples,
                 const Layer3BlockFormat& format, int blocks, int skipped, bool decodeLast) {
    // The loop below will not run in this case, so no decoded block would replace the overlap of
    // the old position.
    if (skipped >= blocks && decodeLast) {
        for (auto& channel : state.overlapBuffer) {
            std::fill(std::begin(channel), std::end(channel), 0.0f);
        }
    }
    state.reservoirFill = 0;
    const int framesPerBlock = frames.reference.refVersionShift != 0 ? 2 : 1;
    const int readOnly = blocks - (decodeLast ? 1 : 0);
    for (int i = skipped; i < blocks; ++i) {
        if (i < readOnly) {
            // Fill the bit reservoir only.
            for (int f = 0; f < framesPerBlock; ++f) {
                if (!readNextHeader(frames, false)) {
                    return;
                }
                // Even without info the call steps the input past the frame, ready for the next
                // header.
                readLayer3Frame(state, frames, nullptr);
            }
        } else {
            // The last block ahead is decoded to fill the overlap.
            if (!readNextHeader(frames, false)) {
                return;
            }
            // Only the block's first header was read above; if the block has a second frame,
            // decodeLayer3Block reads that header itself.
            decodeLayer3Block(state, frames, samples, format);
        }
    }
}

}  // namespace slideshow
