/*
 * Finds, cuts off and writes a package at the end of an executable. Lookups go through
 * locateAppendedPackage, which works out the offset from the trailer and the total size;
 * readTrailer passes on only a package that fits. The spans returned by the find and strip
 * functions are views into the caller's bytes, which must outlive them.
 */
#include "show/appended_package.h"

#include <algorithm>
#include <limits>

namespace slideshow {
namespace {

struct Trailer {
    std::size_t packageSize;
    std::size_t packageStart;
};

std::optional<Trailer> readTrailer(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < appendedTrailerSize) return std::nullopt;
    const AppendedPlace place = locateAppendedPackage(bytes.last(appendedTrailerSize), bytes.size());
    if (place.state != AppendedPlace::State::Found) return std::nullopt;
    return Trailer{place.size, static_cast<std::size_t>(place.offset)};
}

}  // namespace

AppendedPlace locateAppendedPackage(std::span<const std::uint8_t> trailer, std::uint64_t fileSize) {
    if (trailer.size() != appendedTrailerSize || fileSize < appendedTrailerSize ||
        !std::equal(appendedPackageMagic.begin(), appendedPackageMagic.end(), trailer.begin() + 4)) {
        return {};
    }
    // The top byte is widened to unsigned first, since shifting a value of 128 or more by 24 would
    // reach an int's sign bit.
    const std::uint32_t size = trailer[0] | trailer[1] << 8 | trailer[2] << 16 |
                               static_cast<std::uint32_t>(trailer[3]) << 24;
    const std::uint64_t room = fileSize - appendedTrailerSize;
    // In a file of 1000 bytes, 988 lie before the trailer; a size of 200 puts the package at
    // offset 788.
    if (size == 0 || size > room) return {AppendedPlace::State::Damaged, 0, size};
    return {AppendedPlace::State::Found, room - size, size};
}

std::span<const std::uint8_t> findAppendedPackage(std::span<const std::uint8_t> executableBytes) {
    auto trailer = readTrailer(executableBytes);
    if (!trailer) return {};
    return executableBytes.subspan(trailer->packageStart, trailer->packageSize);
}

std::span<const std::uint8_t> withoutAppendedPackage(std::span<const std::uint8_t> executableBytes) {
    auto trailer = readTrailer(executableBytes);
    if (!trailer) return executableBytes;
    return executableBytes.first(trailer->packageStart);
}

std::optional<std::vector<std::uint8_t>> appendPackage(std::span<const std::uint8_t> player,
                                                       std::span<const std::uint8_t> package) {
    // An empty package is refused because a trailer with size 0 reads back as Damaged.
    if (package.empty() || package.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    // Cutting off a carried package first is what makes the new one replace it.
    auto executable = withoutAppendedPackage(player);
    std::vector<std::uint8_t> out;
    out.reserve(executable.size() + package.size() + appendedTrailerSize);
    out.insert(out.end(), executable.begin(), executable.end());
    out.insert(out.end(), package.begin(), package.end());
    const auto size = static_cast<std::uint32_t>(package.size());
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(size >> shift));
    out.insert(out.end(), appendedPackageMagic.begin(), appendedPackageMagic.end());
    return out;
}

}  // namespace slideshow
