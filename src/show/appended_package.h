#pragma once
// A package carried by a player executable: the executable's bytes, then the package's bytes,
// then a 12-byte trailer holding the package size (32-bit little-endian) and "SLDSHPKG".
// A player that finds such a package plays it instead of its built-in one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace slideshow {

inline constexpr std::array<std::uint8_t, 8> appendedPackageMagic = {'S', 'L', 'D', 'S',
                                                                     'H', 'P', 'K', 'G'};
inline constexpr std::size_t appendedTrailerSize = 12;

// Where the package an executable carries lies, from the executable's last
// appendedTrailerSize bytes and its size, so that only the trailer and the package need
// reading.
struct AppendedPlace {
    enum class State {
        None,     // no trailer: the executable carries no package
        Found,    // the package lies at offset, size bytes long
        Damaged,  // the trailer is there but its size is 0 or more than lies in front of it
    };
    State state = State::None;
    std::uint64_t offset = 0;
    std::uint32_t size = 0;
};
AppendedPlace locateAppendedPackage(std::span<const std::uint8_t> trailer, std::uint64_t fileSize);

// The package an executable carries; empty when it has no trailer or the trailer's size does
// not fit in front of it.
std::span<const std::uint8_t> findAppendedPackage(std::span<const std::uint8_t> executableBytes);

// The executable without the package it carries (the whole executable when it carries none).
std::span<const std::uint8_t> withoutAppendedPackage(std::span<const std::uint8_t> executableBytes);

// A copy of the player that carries the package. A package the player already carries is
// replaced, not stacked. Empty when the package is too big for the 32-bit size field.
std::optional<std::vector<std::uint8_t>> appendPackage(std::span<const std::uint8_t> player,
                                                       std::span<const std::uint8_t> package);

}  // namespace slideshow
