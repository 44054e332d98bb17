/*
 * Unpacks a Layer III frame's side information into one record per channel and granule, and keeps
 * the main-data buffer those records point into. Parsing yields bit ranges counted from the
 * buffer's start, and the number of earlier bytes they reach back to. Filling the buffer moves
 * that many old bytes to the front and appends the frame's own, which makes the ranges line up.
 * Damage marking compares the parsed ranges with the bits available, so it must follow parsing.
 */
#include "mpeg/layer3_side_info.h"

#include <algorithm>
#include <cstring>

#include "mpeg/bit_reader.h"
#include "mpeg/frame_header.h"
#include "mpeg/layer3_tables.h"

namespace slideshow {

namespace {

// The side information read with the frame bit reader from a copy with room after it.
// (The caller's buffer may end with the side information.) Not copyable: the reader points
// into it.
struct SideInfoBits {
    std::uint8_t bytes[32 + 4] = {};
    int pos = 0;
    BitReader reader{bytes, &pos};
    SideInfoBits() = default;
    SideInfoBits(const SideInfoBits&) = delete;
    SideInfoBits& operator=(const SideInfoBits&) = delete;
    int read(int n) { return static_cast<int>(readBits(reader, n)); }
};

void readGranuleInfo(SideInfoBits& bits, const Layer3FrameFormat& format, Layer3GranuleInfo& gi,
                     int& total) {
    const int* longBands = longBandTable[format.bandRow];
    const int* shortBands = shortBandTable[format.bandRow];
    const int part23 = bits.read(12);
    // The parts lie back to back, so total runs on across channels and granules: lengths 1000 and
    // 800 give the ranges 0 to 999 and 1000 to 1799, with part3End exclusive.
    gi.part2Start = total;
    total += part23;
    gi.part3End = total;
    gi.bigValueLines = 2 * bits.read(9);
    gi.globalGain = bits.read(8);
    gi.intensityTable = 2;
    if (format.versionShift == 0) {
        gi.scalefacCompress = bits.read(4);
    } else if (format.mode == 1 && (format.modeExtension & 1) && gi.channel == 1) {
        gi.scalefacCompress = bits.read(8);
        gi.intensityTable = bits.read(1);
    } else {
        gi.scalefacCompress = bits.read(9);
    }
    gi.damaged = 0;
    if (bits.read(1)) {
        gi.blockType = bits.read(2);
        // Window switching always names a block type other than the normal one.
        gi.damaged |= gi.blockType == 0 ? 1 : 0;
        gi.mixedBlockFlag = bits.read(1);
        gi.tableSelect[0] = bits.read(5);
        gi.tableSelect[1] = bits.read(5);
        // Only two table numbers are sent here: region 2 starts at 576 and is cut to bigValueLines
        // below, which leaves it empty. Both branches read 22 bits.
        gi.tableSelect[2] = 0;
        for (int w = 0; w < 3; ++w) gi.subblockGainIndex[w] = 4 * bits.read(3);
        gi.region1Start = gi.blockType == 2 ? shortBands[3] : longBands[8];
        gi.region2Start = 576;
    } else {
        for (int r = 0; r < 3; ++r) gi.tableSelect[r] = bits.read(5);
        const int region0 = bits.read(4);
        const int region1 = bits.read(3);
        gi.region1Start = longBands[region0 + 1];
        // Damaged data may point past the 23 boundaries: region 2 then starts at line 576.
        const int region2 = region0 + region1 + 2;
        gi.region2Start = region2 <= 22 ? longBands[region2] : 576;
        gi.blockType = 0;
        gi.mixedBlockFlag = 0;
        for (int w = 0; w < 3; ++w) gi.subblockGainIndex[w] = 0;
    }
    // At most 288 pairs of big values fit the 576 lines.
    gi.damaged |= gi.bigValueLines > 576 ? 1 : 0;
    // With 100 big-value lines, starts of 36 and 576 become 36 and 100, so no region begins past
    // the big values.
    gi.region1Start = std::min(gi.region1Start, gi.bigValueLines);
    gi.region2Start = std::min(gi.region2Start, gi.bigValueLines);
    if (format.versionShift == 0) gi.preflag = bits.read(1);
    else gi.preflag = gi.scalefacCompress >= 500 ? 1 : 0;
    gi.scalefacScale = bits.read(1);
    gi.count1Table = 32 + bits.read(1);
    // Short blocks take no scale factors from granule 0; start and stop blocks do.
    if (gi.blockType == 2)
        for (int& flag : gi.scfsi) flag = 0;
}

}  // namespace

int layer3SideInfoBytes(int versionShift, int mode) {
    const bool mono = mode == 3;
    if (versionShift == 0) return mono ? 17 : 32;
    return mono ? 9 : 17;
}

int layer3MainDataBytes(const FrameHeader& header) {
    const int bytes = frameBytes(header) - layer3SideInfoBytes(header.versionShift, header.mode) -
                      4 - (header.crcPresent ? 2 : 0);
    return std::max(bytes, 0);
}

int parseLayer3SideInfo(const std::uint8_t* data, int& bitPos, const Layer3FrameFormat& format,
                        Layer3SideInfo* info) {
    const int start = bitPos;
    const int channels = format.mode == 3 ? 1 : 2;
    const int sideBytes = layer3SideInfoBytes(format.versionShift, format.mode);
    SideInfoBits bits;
    // Copies from a whole byte, so bitPos must be a multiple of 8 on entry.
    std::memcpy(bits.bytes, data + (start >> 3), static_cast<std::size_t>(sideBytes));
    int mainDataBegin;
    if (format.versionShift == 0) {
        mainDataBegin = bits.read(9);
        bits.read(channels == 1 ? 5 : 3);
    } else {
        mainDataBegin = bits.read(8);
        bits.read(channels == 1 ? 1 : 2);
    }
    // With a null info only the back pointer is read; bitPos still moves past the whole side
    // information.
    if (info != nullptr) {
        const int granules = format.versionShift == 0 ? 2 : 1;
        // The scfsi bits of all channels precede the first granule record, hence two passes. For
        // two channels and two granules, 9 + 3 + 8 + 4 x 59 bits make the 32 bytes.
        for (int g = 0; g < granules; ++g)
            for (int c = 0; c < channels; ++c) {
                Layer3GranuleInfo& gi = info->info[c][g];
                gi.granule = g;
                gi.channel = c;
                for (int j = 0; j < 4; ++j) gi.scfsi[j] = g == 1 ? bits.read(1) : 0;
            }
        int total = 0;
        for (int g = 0; g < granules; ++g)
            for (int c = 0; c < channels; ++c)
                readGranuleInfo(bits, format, info->info[c][g], total);
    }
    bitPos = start + 8 * sideBytes;
    return mainDataBegin;
}

void markDamagedLayer3Granules(Layer3SideInfo& info, const Layer3FrameFormat& format,
                               int mainDataBits) {
    const int granules = format.versionShift == 0 ? 2 : 1;
    const int channels = format.mode == 3 ? 1 : 2;
    for (int g = 0; g < granules; ++g) {
        int damaged = 0;
        for (int c = 0; c < channels; ++c) {
            Layer3GranuleInfo& gi = info.info[c][g];
            // part3End never decreases from one record to the next, so once one range overruns the
            // data, the later ones do too.
            gi.damaged |= gi.part3End > mainDataBits ? 1 : 0;
            damaged |= gi.damaged;
        }
        // The channels of a granule are decoded together (joint stereo): both or neither.
        for (int c = 0; c < channels; ++c) info.info[c][g].damaged = damaged;
    }
}

void fillLayer3Reservoir(Layer3State& state, int mainDataBegin, const std::uint8_t* source,
                         int mainDataBytes) {
    constexpr int capacity = static_cast<int>(sizeof(state.bitReservoir));
    // With fewer bytes held than the frame refers back to, the fill is raised so that the move
    // below starts at offset 0, not before the buffer. The new data still lands at mainDataBegin,
    // where the bit ranges expect it.
    if (state.reservoirFill < mainDataBegin) state.reservoirFill = mainDataBegin;
    // With 1000 bytes held and 300 wanted, bytes 700 to 999 move to the front. The two ranges can
    // overlap, hence memmove.
    std::memmove(state.bitReservoir, state.bitReservoir + state.reservoirFill - mainDataBegin,
                 static_cast<std::size_t>(mainDataBegin));
    mainDataBytes = std::clamp(mainDataBytes, 0, capacity - mainDataBegin);
    std::memcpy(state.bitReservoir + mainDataBegin, source,
                static_cast<std::size_t>(mainDataBytes));
    state.reservoirFill = mainDataBegin + mainDataBytes;
}

void buildLayer3ReorderTables(Layer3State& state, int bandRow) {
    const int* S = shortBandTable[bandRow];
    for (int b = 0; b < 13; ++b) {
        const int width = (S[b + 1] - S[b]) / 3;
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < width; ++i) {
                const int s = S[b] + k * width + i;
                const int d = S[b] + k + 3 * i;
                state.reorderTables[0][s] = s;
                state.reorderTables[1][s] = d;
                state.reorderTables[2][s] = b < 3 ? s : d;
            }
    }
}

}  // namespace slideshow
