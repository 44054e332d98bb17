#pragma once
// The IMDCT of the hybrid filterbank as templates over a lane type: float (one subband), or
// four or eight subbands in SSE or AVX lanes. The transforms and windows are written once, for
// every lane type; the lane types supply loads, stores and the per-lane choices (silent
// subbands, the sign of odd subbands). The AVX form is compiled without FMA, so no multiply
// and add are fused.
// The templates are shared by the scalar form (layer3_imdct.cpp) and the vector forms
// (layer3_imdct_x86.cpp).

#include <cstdint>

#include "mpeg/layer3_tables.h"

namespace slideshow::imdct_kernel {

// The 9-point transform shared by the even and odd halves of the 36-point IMDCT.
template <typename V>
[[gnu::always_inline]] inline void transform9(V* out, const V* Y, int stride) {
    const float c1 = cos18Table[1], c2 = cos18Table[2], c3 = cos18Table[3], c4 = cos18Table[4];
    const float c5 = cos18Table[5], c6 = cos18Table[6], c7 = cos18Table[7], c8 = cos18Table[8];
    const V y0 = Y[0], y1 = Y[stride], y2 = Y[2 * stride], y3 = Y[3 * stride];
    const V y4 = Y[4 * stride], y5 = Y[5 * stride], y6 = Y[6 * stride], y7 = Y[7 * stride];
    const V y8 = Y[8 * stride];
    const V A = (y4 + y2) * c2, B = (y2 + y8) * c4, D = y6 * c6 + y0, G = (y8 - y4) * c8;
    const V p0 = G + D + A, p2 = D + B - A, p3 = D - G - B;
    const V F = y4 + y8 - y2, H = y0 - y6;
    const V p1 = H - c6 * F, p4 = H + F;
    const V P = (y5 + y1) * c1, Q = y3 * c3, R = (y7 + y1) * c5, U = (y7 - y5) * c7;
    const V p5 = P - (R + Q), p6 = U - Q + R, p8 = U + Q + P, p7 = (y1 - y5 - y7) * c3;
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

// 36-point IMDCT of the 18 lines X (changed); T receives the 18 folded outputs.
template <typename V>
[[gnu::always_inline]] inline void imdct36(V* T, V* X) {
    for (int i = 17; i >= 1; --i) X[i] = X[i] + X[i - 1];
    for (int i = 17; i >= 3; i -= 2) X[i] = X[i] + X[i - 2];
    V e[9], f[9];
    transform9(e, X, 2);
    transform9(f, X + 1, 2);
    for (int k = 0; k < 9; ++k) {
        const V t = imdctHalfSec36[k] * f[k];
        T[k] = (e[k] + t) * imdctTwiddle36[k];
        T[17 - k] = (t - e[k]) * imdctTwiddle36[17 - k];
    }
}

// 12-point IMDCT of one short window: X[0], X[3], ... X[15]; W receives its six outputs.
template <typename V>
[[gnu::always_inline]] inline void imdct12(V* W, const V* X) {
    const float s = cos6Table[1], h = cos6Table[2];
    V x0 = X[0], x1 = X[3], x2 = X[6], x3 = X[9], x4 = X[12], x5 = X[15];
    const V w1 = x0 - (x3 + x4);
    V w0, w2;
    {
        const V a = (x1 + x2) * s, b = (x3 + x4) * h + x0;
        w0 = b + a;
        w2 = b - a;
    }
    x1 = x1 + x0;
    x3 = x3 + x2;
    x5 = x3 + x5 + x4;
    const V q = x1 - x5;
    const V a = (x1 + x3) * s, b = x5 * h + x1;
    const V c = b + a, d = b - a;
    const float g0 = imdctHalfSec12[0], g1 = imdctHalfSec12[1], g2 = imdctHalfSec12[2];
    const float* u = imdctTwiddle12;
    W[5] = (c * g0 - w0) * u[5];
    W[0] = (c * g0 + w0) * u[0];
    W[4] = (q * g1 - w1) * u[4];
    W[1] = (q * g1 + w1) * u[1];
    W[3] = (d * g2 - w2) * u[3];
    W[2] = (d * g2 + w2) * u[2];
}

// One subband's (or lane's) 18 lines x (changed) and pending overlap ov: r receives the
// overlap-added samples, next the overlap of the next granule.
template <typename V>
[[gnu::always_inline]] inline void windowedImdct(V* r, V* next, V* x, const V* ov,
                                                 int blockType) {
    if (blockType != 2) {
        V T[18];
        imdct36(T, x);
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
            for (int i = 0; i < 9; ++i) next[i] = E[i] * T[8 - i];
            for (int i = 0; i < 3; ++i) next[9 + i] = E[9 + i] * T[i];
            for (int i = 12; i < 18; ++i) next[i] = V{};
        } else {
            for (int i = 0; i < 9; ++i) {
                next[i] = W[i] * T[8 - i];
                next[9 + i] = T[i];
            }
        }
        return;
    }
    V V0[6], V1[6], V2[6];
    imdct12(V0, x);
    imdct12(V1, x + 1);
    imdct12(V2, x + 2);
    const float* K = shortWindowCot;
    for (int i = 0; i < 6; ++i) r[i] = ov[i];
    for (int i = 0; i < 3; ++i) {
        r[6 + i] = ov[6 + i] - V0[3 + i];
        r[9 + i] = ov[9 + i] + K[2 - i] * V0[5 - i];
        r[12 + i] = ov[12 + i] + K[i] * V0[2 - i] - V1[3 + i];
        r[15 + i] = ov[15 + i] + K[2 - i] * V1[5 - i] + V0[i];
    }
    for (int i = 0; i < 3; ++i) {
        next[i] = K[i] * V1[2 - i] - V2[3 + i];
        next[3 + i] = K[2 - i] * V2[5 - i] + V1[i];
        next[6 + i] = K[i] * V2[2 - i];
        next[9 + i] = V2[i];
    }
    for (int i = 12; i < 18; ++i) next[i] = V{};
}

// One subband per call.
struct OneLane {
    using V = float;
    using Mask = bool;
    static constexpr int count = 1;
    static void loadLines(const float* lines, V* x) {
        for (int i = 0; i < 18; ++i) x[i] = lines[i];
    }
    static V load(const float* p) { return *p; }
    static void store(float* p, V v) { *p = v; }
    static Mask isZero(V v) { return v == 0.0f; }
    static Mask both(Mask a, Mask b) { return a && b; }
    static bool all(Mask m) { return m; }
    static bool any(Mask m) { return m; }
    static V pick(Mask m, V a, V b) { return m ? a : b; }
    static V negateOdd(V v, int sb) { return (sb & 1) ? -v : v; }
};

// Subbands sb .. sb + L::count - 1, all of one block type. A silent lane (all 18 lines zero)
// passes its overlap through and leaves none, as if it had not been transformed.
template <class L>
[[gnu::always_inline]] inline void imdctGroup(const float* lines, float* overlap,
                                              float (*out)[32], int sb, int blockType) {
    using V = typename L::V;
    V x[18];
    L::loadLines(lines + 18 * sb, x);
    typename L::Mask silent = L::isZero(x[0]);
    for (int i = 1; i < 18; ++i) silent = L::both(silent, L::isZero(x[i]));
    V ov[18], r[18], next[18];
    for (int i = 0; i < 18; ++i) ov[i] = L::load(overlap + 32 * i + sb);
    if (L::all(silent)) {
        for (int i = 0; i < 18; ++i) {
            r[i] = ov[i];
            next[i] = V{};
        }
    } else {
        windowedImdct(r, next, x, ov, blockType);
        if (L::any(silent)) {
            for (int i = 0; i < 18; ++i) {
                r[i] = L::pick(silent, ov[i], r[i]);
                next[i] = L::pick(silent, V{}, next[i]);
            }
        }
    }
    for (int i = 0; i < 18; ++i) L::store(overlap + 32 * i + sb, next[i]);
    for (int k = 0; k < 18; ++k) L::store(out[k] + sb, (k & 1) ? L::negateOdd(r[k], sb) : r[k]);
}

// A group that straddles the end of a mixed block's long subbands goes one subband at a time.
template <class L>
[[gnu::always_inline]] inline void imdctAll(const float* lines, float* overlap, float (*out)[32],
                                            int subbands, int longSubbands, int blockType) {
    for (int sb = 0; sb < subbands; sb += L::count) {
        if (sb < longSubbands && sb + L::count > longSubbands) {
            for (int s = sb; s < sb + L::count; ++s)
                imdctGroup<OneLane>(lines, overlap, out, s, s < longSubbands ? 0 : blockType);
        } else {
            imdctGroup<L>(lines, overlap, out, sb, sb < longSubbands ? 0 : blockType);
        }
    }
}

}  // namespace slideshow::imdct_kernel
