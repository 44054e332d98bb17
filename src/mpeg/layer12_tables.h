#pragma once
// The global tables of the Layer I and Layer II decoders: scale factors, Layer I factors, the
// Layer II quantisation classes and allocation tables. initLayer12Tables computes them once
// (thread-safe); they are constant afterwards.

namespace slideshow {

// One Layer II quantisation class.
struct QuantClass {
    int groupLevels;    // 3, 5 or 9 when three samples share one code, else 0
    int codeBits;       // bits of one code
    int codeOffset;     // (levels - 1) / 2
    float levelFactor;  // 2 / levels
};

// One Layer II allocation table: per subband below sblimit the allocation bits and the
// class each allocation code selects (null for code 0 and for codes the table lacks).
struct Layer2AllocTable {
    int sblimit;
    int nbal[32];
    const QuantClass* classes[32][16];
};

inline constexpr int layer2AllocTableCount = 5;

extern const float (&scaleFactorTable)[64];
extern const float (&layer1Factors)[16];
extern const QuantClass (&quantClasses)[17];
extern const Layer2AllocTable (&layer2AllocTables)[layer2AllocTableCount];

void initLayer12Tables();

struct FrameHeader;

// The Layer II allocation table for a frame: by version, bitrate per channel and sample rate.
int layer2AllocTableIndex(const FrameHeader& header, int channels);

}  // namespace slideshow
