#include "mpeg/layer3_hybrid.h"

#include "mpeg/layer3_tables.h"

namespace slideshow {

namespace {

// The 9-point transform shared by the even and odd halves of the 36-point IMDCT.
inline void transform9(float* out, const float* Y, int stride) {
    const float c1 = cos18Table[1], c2 = cos18Table[2], c3 = cos18Table[3], c4 = cos18Table[4];
    const float c5 = cos18Table[5], c6 = cos18Table[6], c7 = cos18Table[7], c8 = cos18Table[8];
    const float y0 = Y[0], y1 = Y[stride], y2 = Y[2 * stride], y3 = Y[3 * stride];
    const float y4 = Y[4 * stride], y5 = Y[5 * stride], y6 = Y[6 * stride], y7 = Y[7 * stride];
    const float y8 = Y[8 * stride];
    const float A = (y4 + y2) * c2, B = (y2 + y8) * c4, D = y6 * c6 + y0, G = (y8 - y4) * c8;
    const float p0 = G + D + A, p2 = D + B - A, p3 = D - G - B;
    const float F = y4 + y8 - y2, H = y0 - y6;
    const float p1 = H - c6 * F, p4 = H + F;
    const float P = (y5 + y1) * c1, Q = y3 * c3, R = (y7 + y1) * c5, U = (y7 - y5) * c7;
    const float p5 = P - (R + Q), p6 = U - Q + R, p8 = U + Q + P, p7 = (y1 - y5 - y7) * c3;
    out[0] = p0 + p8;
    out[8] = p0 - p8;
    out[1] = p1 + p7;
    out[7] = p1 - p7;
    out[2] = p2 + p6;
    out[6] = p2 - p6;
    out[3] = p3 + p5;
    out[5] = p3 - p5;
    out[4] = p4;
}

}  // namespace

void imdct36(float* T, float* X) {
    for (int i = 17; i >= 1; --i) X[i] += X[i - 1];
    for (int i = 17; i >= 3; i -= 2) X[i] += X[i - 2];
    float e[9], f[9];
    transform9(e, X, 2);
    transform9(f, X + 1, 2);
    for (int k = 0; k < 9; ++k) {
        const float t = imdctHalfSec36[k] * f[k];
        T[k] = (e[k] + t) * imdctTwiddle36[k];
        T[17 - k] = (t - e[k]) * imdctTwiddle36[17 - k];
    }
}

void imdct12(float* V, float* X) {
    const float s = cos6Table[1], h = cos6Table[2];
    float x0 = X[0], x1 = X[3], x2 = X[6], x3 = X[9], x4 = X[12], x5 = X[15];
    V[1] = x0 - (x3 + x4);
    {
        const float a = (x1 + x2) * s, b = (x3 + x4) * h + x0;
        V[0] = b + a;
        V[2] = b - a;
    }
    x1 = x1 + x0;
    x3 = x3 + x2;
    x5 = x3 + x5 + x4;
    X[3] = x1;
    X[9] = x3;
    X[15] = x5;
    const float q = x1 - x5;
    const float a = (x1 + x3) * s, b = x5 * h + x1;
    const float c = b + a, d = b - a;
    const float g0 = imdctHalfSec12[0], g1 = imdctHalfSec12[1], g2 = imdctHalfSec12[2];
    const float* u = imdctTwiddle12;
    const float v0 = V[0], v1 = V[1], v2 = V[2];
    V[5] = (c * g0 - v0) * u[5];
    V[0] = (c * g0 + v0) * u[0];
    V[4] = (q * g1 - v1) * u[4];
    V[1] = (q * g1 + v1) * u[1];
    V[3] = (d * g2 - v2) * u[3];
    V[2] = (d * g2 + v2) * u[2];
}

void imdctWindowOverlap(float* r, float* lines, float* ov, int blockType) {
    if (blockType != 2) {
        float T[18];
        imdct36(T, lines);
        const float* W = longWindowCot;
        const float* E = startStopWindow;
        if (blockType == 3) {
            for (int i = 0; i < 6; ++i) r[i] = ov[i];
            for (int i = 0; i < 3; ++i) {
                r[6 + i] = ov[6 + i] - E[11 - i] * T[15 + i];
                r[9 + i] = ov[9 + i] + E[8 - i] * T[17 - i];
            }
            for (int i = 0; i < 6; ++i) r[12 + i] = ov[12 + i] + E[5 - i] * T[14 - i];
        } else {
            for (int i = 0; i < 9; ++i) {
                r[i] = ov[i] - T[9 + i];
                r[9 + i] = ov[9 + i] + W[8 - i] * T[17 - i];
            }
        }
        if (blockType == 1) {
            for (int i = 0; i < 9; ++i) ov[i] = E[i] * T[8 - i];
            for (int i = 0; i < 3; ++i) ov[9 + i] = E[9 + i] * T[i];
            for (int i = 12; i < 18; ++i) ov[i] = 0.0f;
        } else {
            for (int i = 0; i < 9; ++i) {
                ov[i] = W[i] * T[8 - i];
                ov[9 + i] = T[i];
            }
        }
        return;
    }
    float V0[6], V1[6], V2[6];
    imdct12(V0, lines);
    imdct12(V1, lines + 1);
    imdct12(V2, lines + 2);
    const float* K = shortWindowCot;
    for (int i = 0; i < 6; ++i) r[i] = ov[i];
    for (int i = 0; i < 3; ++i) {
        r[6 + i] = ov[6 + i] - V0[3 + i];
        r[9 + i] = ov[9 + i] + K[2 - i] * V0[5 - i];
        r[12 + i] = ov[12 + i] + K[i] * V0[2 - i] - V1[3 + i];
        r[15 + i] = ov[15 + i] + K[2 - i] * V1[5 - i] + V0[i];
    }
    for (int i = 0; i < 3; ++i) {
        ov[i] = K[i] * V1[2 - i] - V2[3 + i];
        ov[3 + i] = K[2 - i] * V2[5 - i] + V1[i];
        ov[6 + i] = K[i] * V2[2 - i];
        ov[9 + i] = V2[i];
    }
    for (int i = 12; i < 18; ++i) ov[i] = 0.0f;
}

void layer3HybridFilterbank(const Layer3State& state, const Layer3GranuleInfo& info,
                            float (*out)[32], float* overlap, float* lines,
                            const HybridParams& params) {
    const int nsb = 32 >> params.downsampleShift;
    const int longSubbands = shortBandTable[params.bandRow][3] / 18;
    int na = nsb;
    if (info.blockType == 2) na = info.mixedBlockFlag ? longSubbands : 0;
    if (na > nsb) na = nsb;
    for (int k = 1; k < na; ++k) {
        float* lo = lines + 18 * k - 1;
        float* hi = lines + 18 * k;
        for (int i = 0; i < 8; ++i) {
            const float cs = antialiasTable[i][0], ca = antialiasTable[i][1];
            const float l = lo[-i], h = hi[i];
            lo[-i] = l * cs - h * ca;
            hi[i] = h * cs + l * ca;
        }
    }
    if (state.layer3EqualiserOn) {
        // Long lines are in frequency order and take their own gain. Short lines 3j .. 3j + 2
        // are one frequency in the three windows, so they share the mean gain of that
        // frequency's three long lines; a gain per line would scale the windows differently.
        const int longLines = 18 * (info.blockType == 2 ? (info.mixedBlockFlag ? na : 0) : nsb);
        for (int i = 0; i < longLines; ++i) lines[i] *= state.layer3LineGains[i];
        for (int j = longLines / 3; j < 6 * nsb; ++j) {
            const float g = state.layer3TripletGains[j];
            lines[3 * j] *= g;
            lines[3 * j + 1] *= g;
            lines[3 * j + 2] *= g;
        }
    }
    const int nlong = info.mixedBlockFlag ? longSubbands : 0;
    for (int sb = 0; sb < nsb; ++sb) {
        float r[18];
        float* ov = overlap + 18 * sb;
        const float* x = lines + 18 * sb;
        bool silent = true;
        for (int i = 0; i < 18; ++i) silent &= x[i] == 0.0f;
        if (silent) {
            // All lines zero (typical above the coded bandwidth): every window then passes the
            // overlap through and leaves nothing pending, without the transform.
            for (int i = 0; i < 18; ++i) {
                r[i] = ov[i];
                ov[i] = 0.0f;
            }
        } else {
            imdctWindowOverlap(r, lines + 18 * sb, ov, sb < nlong ? 0 : info.blockType);
        }
        for (int k = 0; k < 18; ++k) out[k][sb] = (k & sb & 1) ? -r[k] : r[k];
    }
}

}  // namespace slideshow
