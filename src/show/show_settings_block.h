#pragma once
// The show-settings block: the author's settings stored in a package's last bytes, where no
// row of the entry table points. A player that follows only the rows' body offsets never
// reads it, and packageSize counts it, so older players play such a package unchanged.
//
// Layout (integers 32-bit little-endian), the block's last byte being the package's last:
//   payload, version 1:
//     0  1  placement: 0 stretch, 1 fit (keep proportions), 2 centre
//     1  1  transition: 0 none, 1 cross-fade
//     2  1  flags: bit 0 = the countdown runs without the focus; other bits 0
//     3  1  0
//     4  3  background red, green, blue
//     7  1  0
//     8  4  cross-fade length in 10-ms steps (at most settingsMaxFadeSteps)
//    12  4  N, the number of per-slide times (at most the rows of the entry table)
//    16  4N the time of row 0, 1, ... in 10-ms steps; 0 = the show's delay
//   trailer, 20 bytes:
//     0  8  "SLDSHSET"
//     8  4  version (1)
//    12  4  the payload's byte count
//    16  4  CRC-32 (ISO-HDLC, as zlib's) of the payload
//
// The block is taken only when the trailer and payload lie after the entry table and after
// the end of every row's record, and no row's body offset points into them: slide data can
// never be taken for a block. A block of an unknown version, or one that fails any check, is
// ignored: the show then plays as a package without a block does.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "show/package_writer.h"
#include "show/show_package.h"
#include "show/show_settings.h"

namespace slideshow {

inline constexpr std::array<std::uint8_t, 8> settingsBlockMagic = {'S', 'L', 'D', 'S',
                                                                   'H', 'S', 'E', 'T'};
inline constexpr std::size_t settingsTrailerSize = 20;
inline constexpr std::size_t settingsPayloadFixedSize = 16;
inline constexpr std::uint32_t settingsBlockVersion = 1;
inline constexpr std::uint32_t settingsMaxFadeSteps = 1000;   // 10 seconds
inline constexpr std::uint32_t settingsMaxSlideSteps = 8640000;  // one day

struct SettingsBlockRead {
    enum class State {
        absent,          // no trailer: the package carries no settings
        found,           // settings holds the block's settings
        unknownVersion,  // a block of a later layout: ignored
        damaged,         // a trailer whose block fails a check: ignored (problem says why)
    };
    State state = State::absent;
    ShowSettings settings = settingsWithoutBlock();  // the block's, only when found
    // Where the block starts; the package's size when there is none. A block that is there
    // but ignored (unknown version, damaged but in place) still counts.
    std::size_t blockStart = 0;
    std::string problem;
};

SettingsBlockRead readSettingsBlock(const ShowPackage& package);

// The settings of a block's payload, for a package of rows rows; "" when it decodes, else what
// is wrong (settings then undefined).
std::string decodeSettingsPayload(std::span<const std::uint8_t> payload, std::size_t rows,
                                  ShowSettings& settings);

// The settings of the package as a player starts with them: the block's, else the ones of a
// package without a block.
ShowSettings startingSettings(const ShowPackage& package);

// The block's bytes (payload then trailer) for settings; empty when a value is out of range.
std::vector<std::uint8_t> encodeSettingsBlock(const ShowSettings& settings);

// Why the settings can't be stored in a package of rows rows ("" when they can).
std::string checkSettings(const ShowSettings& settings, std::size_t rows);

// A copy of the package with settings stored in its block (replacing a block it carries),
// packageSize updated. Fails (error set) on settings out of range or a package too large.
PackageWriteResult withSettingsBlock(const ShowPackage& package, const ShowSettings& settings);

// A copy of the package without its block (the bytes unchanged when it carries none).
std::vector<std::uint8_t> withoutSettingsBlock(const ShowPackage& package);

// CRC-32 as zlib computes it.
std::uint32_t crc32Of(std::span<const std::uint8_t> bytes);

}  // namespace slideshow
