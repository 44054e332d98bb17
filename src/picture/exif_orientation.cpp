/*
 * Walks a JPEG's marker segments to the Exif block and reads two tags from the TIFF structure
 * inside it. exifTiff narrows the input to a view of the TIFF bytes, Tiff reads that view in the
 * byte order its first bytes declare, and the two public readers look up tags through find. A
 * failed read surfaces as an empty optional or span, which the readers turn into their defaults, 1
 * or an empty string.
 */
#include "picture/exif_orientation.h"

#include <cstring>
#include <optional>

namespace slideshow {

namespace {

constexpr std::uint8_t markerSoi = 0xD8;
constexpr std::uint8_t markerEoi = 0xD9;
constexpr std::uint8_t markerSos = 0xDA;
constexpr std::uint8_t markerApp1 = 0xE1;
constexpr std::uint8_t markerTem = 0x01;

constexpr std::uint16_t tagOrientation = 0x0112;
constexpr std::uint16_t tagExifIfd = 0x8769;
constexpr std::uint16_t tagDateTimeOriginal = 0x9003;
constexpr std::uint16_t typeAscii = 2;
constexpr std::uint16_t typeShort = 3;
constexpr std::uint16_t typeLong = 4;
constexpr std::uint16_t typeIfd = 13;
constexpr std::size_t entryBytes = 12;

std::size_t bigEndian16(const std::uint8_t* p) { return std::size_t{p[0]} << 8 | p[1]; }

// The TIFF data of the first APP1 segment that starts "Exif\0\0", looked for among the
// segments before the first scan; empty when there is none or the segments run past the end.
std::span<const std::uint8_t> exifTiff(std::span<const std::uint8_t> jpeg) {
    static constexpr std::uint8_t exifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != markerSoi) return {};
    std::size_t at = 2;
    // Here at stands on the 0xFF that must open a marker; any other byte ends the walk.
    while (at + 2 <= jpeg.size()) {
        if (jpeg[at] != 0xFF) return {};
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) {  // a fill byte before the marker
            ++at;
            continue;
        }
        at += 2;
        const bool restart = marker >= 0xD0 && marker <= 0xD7;
        // These markers have no length field, so the next marker follows at once.
        if (marker == markerSoi || marker == markerTem || restart) continue;
        if (marker == markerSos || marker == markerEoi) return {};
        if (at + 2 > jpeg.size()) return {};
        const std::size_t length = bigEndian16(&jpeg[at]);
        // The length counts its own two bytes, hence the minimum of 2; the subtraction can't wrap
        // because at + 2 fits.
        if (length < 2 || length > jpeg.size() - at) return {};
        if (marker == markerApp1 && length >= 2 + sizeof exifHeader &&
            std::memcmp(&jpeg[at + 2], exifHeader, sizeof exifHeader) == 0) {
            // Drops the length field and the 6-byte identifier: a length of 34 leaves 26 bytes.
            // TIFF offsets count from the start of this view, so they index it directly.
            return jpeg.subspan(at + 2 + sizeof exifHeader, length - 2 - sizeof exifHeader);
        }
        at += length;
    }
    return {};
}

// Reads of the TIFF structure in its own byte order; every read is checked against the end.
class Tiff {
public:
    explicit Tiff(std::span<const std::uint8_t> data) : data(data) {
        // Eight bytes cover the order mark, the number 42 and the first directory's offset. On
        // failure valid stays false and firstIfd yields nothing.
        if (data.size() < 8) return;
        if (data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) {
            valid = true;
            little = true;
        } else if (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42) {
            valid = true;
        }
    }

    std::optional<std::uint32_t> firstIfd() const { return valid ? read32(4) : std::nullopt; }

    // Offsets are 64-bit so that adding to a 32-bit value from the data can't wrap past the check.
    std::optional<std::uint16_t> read16(std::uint64_t at) const {
        if (at + 2 > data.size()) return std::nullopt;
        const std::uint8_t* p = &data[static_cast<std::size_t>(at)];
        return static_cast<std::uint16_t>(little ? p[0] | p[1] << 8 : p[0] << 8 | p[1]);
    }

    std::optional<std::uint32_t> read32(std::uint64_t at) const {
        if (at + 4 > data.size()) return std::nullopt;
        const std::uint8_t* p = &data[static_cast<std::size_t>(at)];
        return little ? std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                            std::uint32_t{p[3]} << 24
                      : std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                            std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
    }

    struct Entry {
        std::uint16_t type;
        std::uint32_t count;
        std::uint64_t valueAt;  // the 4-byte value field, which holds the value or its offset
    };

    // The entry of tag in the directory at ifd; none when the directory does not fit in the
    // data (a damaged directory is not read at all) or has no such entry.
    std::optional<Entry> find(std::uint32_t ifd, std::uint16_t tag) const {
        const std::optional<std::uint16_t> count = read16(ifd);
        if (!count) return std::nullopt;
        const std::uint64_t first = std::uint64_t{ifd} + 2;
        if (first + std::uint64_t{*count} * entryBytes > data.size()) return std::nullopt;
        // Scans in stored order without assuming sorted tags; with duplicates the first entry
        // wins.
        for (std::uint32_t i = 0; i < *count; ++i) {
            const std::uint64_t at = first + i * entryBytes;
            if (read16(at) != tag) continue;
            return Entry{*read16(at + 2), *read32(at + 4), at + 8};
        }
        return std::nullopt;
    }

    std::span<const std::uint8_t> bytes(std::uint64_t at, std::uint64_t count) const {
        // Compares by subtraction so that a huge count can't overflow a sum.
        if (at > data.size() || count > data.size() - at) return {};
        return data.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(count));
    }

private:
    std::span<const std::uint8_t> data;
    bool valid = false;
    bool little = false;
};

}  // namespace

int readExifOrientation(std::span<const std::uint8_t> jpeg) {
    const Tiff tiff(exifTiff(jpeg));
    const std::optional<std::uint32_t> ifd0 = tiff.firstIfd();
    if (!ifd0) return 1;
    const auto entry = tiff.find(*ifd0, tagOrientation);
    if (!entry || entry->type != typeShort || entry->count < 1) return 1;
    // A SHORT fills the first two bytes of the value field in either byte order, so it is read
    // there as 16 bits.
    const std::optional<std::uint16_t> value = tiff.read16(entry->valueAt);
    return value && *value >= 1 && *value <= 8 ? *value : 1;
}

std::string readExifDateTimeOriginal(std::span<const std::uint8_t> jpeg) {
    const Tiff tiff(exifTiff(jpeg));
    const std::optional<std::uint32_t> ifd0 = tiff.firstIfd();
    if (!ifd0) return {};
    // The date is looked up not in the first directory but in the Exif directory that this entry
    // points to.
    const auto pointer = tiff.find(*ifd0, tagExifIfd);
    if (!pointer || pointer->count != 1) return {};
    if (pointer->type != typeLong && pointer->type != typeIfd) return {};
    const std::optional<std::uint32_t> exifIfd = tiff.read32(pointer->valueAt);
    if (!exifIfd) return {};
    const auto entry = tiff.find(*exifIfd, tagDateTimeOriginal);
    if (!entry || entry->type != typeAscii || entry->count == 0) return {};
    std::uint64_t at = entry->valueAt;
    // Up to 4 bytes of text sit in the value field itself; a longer text, such as 20 bytes for a
    // 19-character date and its NUL, is stored at the offset found there.
    if (entry->count > 4) {
        const std::optional<std::uint32_t> offset = tiff.read32(entry->valueAt);
        if (!offset) return {};
        at = *offset;
    }
    // A range that runs past the end gives an empty span, and so an empty result.
    const std::span<const std::uint8_t> text = tiff.bytes(at, entry->count);
    std::string result;
    for (const std::uint8_t c : text) {
        if (c == 0) break;
        result.push_back(static_cast<char>(c));
    }
    return result;
}

}  // namespace slideshow
