#pragma once
// 32-bit little-endian words, the only integer layout of the show package.

#include <cstdint>
#include <span>

namespace slideshow {

inline std::uint32_t readLe32(std::span<const std::uint8_t, 4> bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
           std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
}

inline void writeLe32(std::span<std::uint8_t, 4> bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace slideshow
