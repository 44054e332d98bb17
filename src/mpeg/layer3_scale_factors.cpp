/*
 * Decodes the packed scalefac_compress value into four bit lengths and a partition row, then uses
 * them to read one channel's scale factors from the bit reservoir. The partition row and the block
 * kind select the group boundaries, so layout and reader must agree on both.
 */
#include "mpeg/layer3_scale_factors.h"

#include "mpeg/layer3_bit_reader.h"
#include "mpeg/layer3_tables.h"

namespace slideshow {

ScaleFactorLayout scaleFactorLayout(const Layer3GranuleInfo& info, int versionShift) {
    const int s = info.scalefacCompress;
    if (versionShift == 0)
        return {{slenTable[0][s & 15], slenTable[0][s & 15], slenTable[1][s & 15],
                 slenTable[1][s & 15]},
                6};
    // The intensity-coded right channel of MPEG-2/2.5 carries an 8-bit scalefac_compress.
    if (info.intensityTable != 2) {
        if (s >= 244) {
            const int t = s - 244;
            return {{(t / 3) % 4, t % 3, 0, 0}, 5};
        }
        if (s >= 180) {
            const int t = s - 180;
            return {{(t / 16) % 4, (t / 4) % 4, t % 4, 0}, 4};
        }
        return {{(s / 36) % 5, (s / 6) % 6, s % 6, 0}, 3};
    }
    if (s >= 500) {
        const int t = s - 500;
        return {{(t / 3) % 4, t % 3, 0, 0}, 2};
    }
    // The lengths are packed as mixed-radix digits. For s = 447, t is 47 and the lengths are 2, 1,
    // 3 and 0.
    if (s >= 400) {
        const int t = s - 400;
        return {{(t / 20) % 5, (t / 4) % 5, t % 4, 0}, 1};
    }
    return {{(s / 80) % 5, (s / 16) % 5, (s / 4) % 4, s % 4}, 0};
}

void readLayer3ScaleFactors(Layer3State& state, const Layer3GranuleInfo& info, int* scaleFactors,
                            int versionShift) {
    const ScaleFactorLayout layout = scaleFactorLayout(info, versionShift);
    const int kind = info.blockType != 2 ? 0 : (info.mixedBlockFlag ? 2 : 1);
    const int* p = scaleFactorPartitions[layout.partitionRow][kind];
    ReservoirReader reader(state.bitReservoir, info.part2Start);
    for (int group = 0; group < 4; ++group) {
        // A flagged group has no bits in the stream, so the reader must not move.
        if (info.scfsi[group]) continue;
        const int bits = layout.slen[group];
        for (int i = p[group]; i < p[group + 1]; ++i)
            scaleFactors[i] = static_cast<int>(reader.read(bits));
    }
    // The top band has no transmitted factor, yet requantising reads one for it: one entry for
    // long blocks, three for short. The largest p[4] is 36, so the writes end at entry 38 of 39.
    scaleFactors[p[4]] = scaleFactors[p[4] + 1] = scaleFactors[p[4] + 2] = 0;
    state.reservoirBitPos = reader.position();
}

}  // namespace slideshow
