#pragma once
// Four (SSE) or eight (AVX) floats handled as one value by the vector forms of the decoder's
// transforms, so that a transform is written once for every width. Only plain adds,
// subtractions and multiplies: nothing here fuses a multiply and an add, so each lane computes
// exactly what the scalar form does.

// (x86-64 builds only: included by the *_x86.cpp files.)

#include <immintrin.h>

namespace slideshow {

struct Lanes4 {
    __m128 v;
};
inline Lanes4 operator+(Lanes4 p, Lanes4 q) { return {_mm_add_ps(p.v, q.v)}; }
inline Lanes4 operator-(Lanes4 p, Lanes4 q) { return {_mm_sub_ps(p.v, q.v)}; }
inline Lanes4 operator*(Lanes4 p, float f) { return {_mm_mul_ps(p.v, _mm_set1_ps(f))}; }
inline Lanes4 operator*(float f, Lanes4 p) { return {_mm_mul_ps(_mm_set1_ps(f), p.v)}; }

struct Lanes8 {
    __m256 v;
};
[[gnu::target("avx")]] inline Lanes8 operator+(Lanes8 p, Lanes8 q) {
    return {_mm256_add_ps(p.v, q.v)};
}
[[gnu::target("avx")]] inline Lanes8 operator-(Lanes8 p, Lanes8 q) {
    return {_mm256_sub_ps(p.v, q.v)};
}
[[gnu::target("avx")]] inline Lanes8 operator*(Lanes8 p, float f) {
    return {_mm256_mul_ps(p.v, _mm256_set1_ps(f))};
}
[[gnu::target("avx")]] inline Lanes8 operator*(float f, Lanes8 p) {
    return {_mm256_mul_ps(_mm256_set1_ps(f), p.v)};
}

}  // namespace slideshow
