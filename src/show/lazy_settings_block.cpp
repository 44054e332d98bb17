/*
 * Looks for a settings block at the package's end. The rows of the entry table give the end of the
 * slides; the trailer is read next, and its words say how many payload bytes lie just before it. A
 * check or read that fails gives the settings of a package without a block.
 */
#include "show/lazy_settings_block.h"

#include <algorithm>
#include <array>
#include <vector>

#include "show/little_endian.h"
#include "show/show_settings_block.h"

namespace slideshow {

ShowSettings startingSettings(const LazyPackage& package) {
    const std::uint64_t size = package.size();
    const std::size_t rows = package.rowCount();
    // No slide byte lies at or after this, as far as the rows tell.
    std::uint64_t slidesEnd = packageHeaderSize + std::uint64_t{rows} * packageEntrySize;
    for (std::size_t row = 0; row < rows; ++row) {
        const PackageEntry entry = package.entry(row);
        const std::int64_t offset = entry.bodyOffset();
        const std::int64_t length = std::max<std::int32_t>(entry.bodySize(), 0);
        // A row with a negative offset is passed over. The sum is made in 64 bits, so two large
        // 32-bit values can't wrap.
        if (offset >= 0) slidesEnd = std::max<std::uint64_t>(slidesEnd, offset + length);
    }
    // From here on trailerAt is at least slidesEnd, so the subtraction that bounds length can't
    // wrap below zero.
    if (size < slidesEnd + settingsTrailerSize) return settingsWithoutBlock();
    std::array<std::uint8_t, settingsTrailerSize> trailer{};
    const std::uint64_t trailerAt = size - settingsTrailerSize;
    if (!package.readBytes(trailerAt, trailer) ||
        !std::equal(settingsBlockMagic.begin(), settingsBlockMagic.end(), trailer.begin())) {
        return settingsWithoutBlock();
    }
    const std::span<const std::uint8_t> words(trailer);
    const std::uint32_t version = readLe32(words.subspan(8).first<4>());
    const std::uint32_t length = readLe32(words.subspan(12).first<4>());
    // The length is checked before the payload is allocated, so a wild value can't ask for more
    // bytes than lie between slides and trailer.
    if (version != settingsBlockVersion || length > trailerAt - slidesEnd) {
        return settingsWithoutBlock();
    }
    std::vector<std::uint8_t> payload(length);
    if (!package.readBytes(trailerAt - length, payload) ||
        crc32Of(payload) != readLe32(words.subspan(16).first<4>())) {
        return settingsWithoutBlock();
    }
    ShowSettings settings;
    if (!decodeSettingsPayload(payload, rows, settings).empty()) return settingsWithoutBlock();
    return settings;
}

}  // namespace slideshow
