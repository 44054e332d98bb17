#include "mpeg/layer12_tables.h"

#include <cmath>
#include <mutex>

namespace slideshow {

namespace {

float scaleFactorStore[64];
float layer1FactorStore[16];
QuantClass quantClassStore[17];
Layer2AllocTable allocTableStore[layer2AllocTableCount];

}  // namespace

const float (&scaleFactorTable)[64] = scaleFactorStore;
const float (&layer1Factors)[16] = layer1FactorStore;
const QuantClass (&quantClasses)[17] = quantClassStore;
const Layer2AllocTable (&layer2AllocTables)[layer2AllocTableCount] = allocTableStore;

namespace {

struct AllocSource {
    int sblimit;
    struct {
        int nbal;
        int classIndex[16];  // per allocation code; -1 = no samples
    } subbands[32];
};

// ISO/IEC 11172-3 Tables 3-B.2a to d and the ISO/IEC 13818-3 half-rate table, in that order.
const AllocSource allocSources[layer2AllocTableCount] = {
#include "layer2_alloc_data.inc"
};

void computeTables() {
    // These locals hide the const references of the same names, so the loops below can write to
    // the stores.
    float* scaleFactorTable = scaleFactorStore;
    float* layer1Factors = layer1FactorStore;
    QuantClass* quantClasses = quantClassStore;
    const double third = 1.0 / 3.0;
    for (int i = 0; i < 63; ++i) {
        // Entry i is 2^((3 - i) / 3): 2 at index 0, 1 at index 3, 0.5 at index 6.
        scaleFactorTable[i] = static_cast<float>(std::exp(std::log(2.0) * (3 - i) * third));
    }
    scaleFactorTable[63] = 0.0f;  // the reserved index silences its subband

    for (int c = 0; c < 16; ++c) {
        layer1Factors[c] = static_cast<float>(2.0 / (std::ldexp(1.0, c + 1) - 1.0));
    }

    const int grouped[3] = {3, 5, 9};
    const int groupedBits[3] = {5, 7, 10};
    for (int r = 0; r < 3; ++r) {
        // One code packs three base-L digits: 27 combinations fit in 5 bits, 125 in 7 and 729 in
        // 10.
        quantClasses[r] = {grouped[r], groupedBits[r], (grouped[r] - 1) / 2,
                           static_cast<float>(2.0 / grouped[r])};
    }
    for (int d = 3; d <= 16; ++d) {
        const int levels = (1 << d) - 1;
        // From here the index equals the code width: d = 3 gives 7 levels, offset 3 and factor
        // 2/7.
        quantClasses[d] = {0, d, (1 << (d - 1)) - 1, static_cast<float>(2.0 / levels)};
    }

    for (int t = 0; t < layer2AllocTableCount; ++t) {
        const AllocSource& source = allocSources[t];
        Layer2AllocTable& table = allocTableStore[t];
        table.sblimit = source.sblimit;
        for (int sb = 0; sb < 32; ++sb) {
            table.nbal[sb] = sb < source.sblimit ? source.subbands[sb].nbal : 0;
            for (int code = 0; code < 16; ++code) {
                const int index = sb < source.sblimit ? source.subbands[sb].classIndex[code] : -1;
                table.classes[sb][code] = index < 0 ? nullptr : &quantClasses[index];
            }
        }
    }
}

}  // namespace

void initLayer12Tables() {
    static std::once_flag once;
    std::call_once(once, computeTables);
}

}  // namespace slideshow
