// The synthesis transform's scalar form: four time slots one after the other.

#include "mpeg/synthesis_dct.h"

#include "mpeg/synthesis_dct_kernel.h"

namespace slideshow {

namespace {

template <int N>
void transformScalar(const float* in, float* out) {
    for (int q = 0; q < 4; ++q) {
        // Rows stay 32 floats apart for every N: with N = 8, slot 1 is read from in + 32 and
        // written to out + 32, and floats 8 to 31 of each output row are left untouched.
        dct<N>(in + 32 * q, out + 32 * q);
    }
}

template <int N>
void transformPairScalar(const float* in0, const float* in1, float* out0, float* out1) {
    transformScalar<N>(in0, out0);
    transformScalar<N>(in1, out1);
}

}  // namespace

// Entry s must hold the size 32 >> s, because synthesiseBlock indexes by downsampleShift.
const TransformFunction transformScalarForms[3] = {transformScalar<32>, transformScalar<16>,
                                                   transformScalar<8>};
const TransformPairFunction transformPairScalarForms[3] = {
    transformPairScalar<32>, transformPairScalar<16>, transformPairScalar<8>};

}  // namespace slideshow
