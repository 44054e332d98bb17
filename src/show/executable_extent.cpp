/*
 * Measures an executable through the caller's read function. readPe takes the layout from the DOS
 * header, the PE headers and the section table, and measureExecutable turns it into the end of the
 * image and the end of the content in front of a closing certificate table. When readPe fails, the
 * whole file counts as content and imageEnd stays 0.
 */
#include "show/executable_extent.h"

#include <algorithm>
#include <array>
#include <vector>

namespace slideshow {

namespace {

constexpr std::uint16_t pe32Magic = 0x10B;
constexpr std::uint16_t pe32PlusMagic = 0x20B;
constexpr std::size_t securityDirectory = 4;
constexpr std::size_t sectionHeaderSize = 40;
constexpr std::size_t symbolSize = 18;
constexpr std::uint64_t certificateAlignment = 8;

// Little-endian, so the bytes 50 45 00 00 give 0x00004550. The top byte is widened to unsigned
// before its shift, since 0x80 or more shifted by 24 doesn't fit an int. The caller makes sure
// that four bytes lie at that position.
std::uint32_t word32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint16_t word16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

struct PeLayout {
    std::uint64_t certificateOffset = 0;
    std::uint64_t certificateSize = 0;
    std::uint64_t imageEnd = 0;
};

bool readPe(const ExecutableRead& read, std::uint64_t fileSize, PeLayout& layout) {
    std::array<std::uint8_t, 64> dos{};
    if (fileSize < dos.size() || !read(0, dos) || dos[0] != 'M' || dos[1] != 'Z') return false;
    const std::uint64_t pe = word32(dos, 0x3C);
    // Signature, file header (20 bytes) and the optional header up to its data directories.
    std::array<std::uint8_t, 4 + 20 + 112 + 16 * 8> headers{};
    if (pe + 4 + 20 + 2 > fileSize) return false;
    // A small file may end inside the 264 bytes wanted. The rest of the array then stays zero, and
    // available tells how far the fields are real.
    const std::size_t available =
        static_cast<std::size_t>(std::min<std::uint64_t>(headers.size(), fileSize - pe));
    if (!read(pe, std::span(headers).first(available))) return false;
    if (word32(headers, 0) != 0x00004550) return false;  // "PE\0\0"
    const std::size_t sections = word16(headers, 6);
    const std::uint64_t symbols = word32(headers, 12);
    const std::uint64_t symbolCount = word32(headers, 16);
    const std::size_t optionalSize = word16(headers, 20);
    const std::uint16_t magic = word16(headers, 24);
    // The directories start 96 bytes into a PE32 optional header and 112 into a PE32+ one, after
    // 24 bytes of signature and file header. Their count is the word just in front.
    const std::size_t directories = magic == pe32Magic ? 24 + 96 : 24 + 112;
    if (magic != pe32Magic && magic != pe32PlusMagic) return false;
    const std::size_t countAt = directories - 4;
    const std::size_t entryAt = directories + securityDirectory * 8;
    // The entry counts only when it was read, lies inside the declared optional header and is
    // covered by the directory count. Otherwise certificateSize stays 0, which means unsigned.
    if (entryAt + 8 <= available && entryAt + 8 <= 24 + optionalSize &&
        word32(headers, countAt) > securityDirectory) {
        layout.certificateOffset = word32(headers, entryAt);
        layout.certificateSize = word32(headers, entryAt + 4);
    }
    // The image ends with its last section's raw data, or the symbol table after it.
    const std::uint64_t table = pe + 24 + optionalSize;
    // Starting from the end of the section table keeps the headers inside the image even when no
    // section has raw data.
    layout.imageEnd = table + sections * sectionHeaderSize;
    std::vector<std::uint8_t> headersOfSections(sections * sectionHeaderSize);
    if (layout.imageEnd > fileSize || !read(table, headersOfSections)) return false;
    for (std::size_t i = 0; i < sections; ++i) {
        const std::size_t at = i * sectionHeaderSize;
        const std::uint64_t size = word32(headersOfSections, at + 16);
        const std::uint64_t start = word32(headersOfSections, at + 20);
        // Sections need not be in file order, so the furthest end wins; one without raw data has
        // no end to count.
        if (size != 0) layout.imageEnd = std::max(layout.imageEnd, start + size);
    }
    if (symbols != 0) {
        // The string table follows the symbols, and its first word is its size, that word
        // included. If it can't be read, the image ends with the symbols.
        const std::uint64_t strings = symbols + symbolCount * symbolSize;
        std::array<std::uint8_t, 4> stringSize{};
        const bool sized = strings + 4 <= fileSize && read(strings, stringSize);
        layout.imageEnd = std::max(layout.imageEnd, strings + (sized ? word32(stringSize, 0) : 0));
    }
    return true;
}

}  // namespace

ExecutableExtent measureExecutable(const ExecutableRead& read, std::uint64_t fileSize) {
    ExecutableExtent extent{fileSize, 0};
    PeLayout layout;
    if (!readPe(read, fileSize, layout)) return extent;
    extent.imageEnd = layout.imageEnd;
    // Only a certificate table that closes the file is a signature added after the package.
    if (layout.certificateSize == 0 || layout.certificateOffset < layout.imageEnd ||
        layout.certificateOffset + layout.certificateSize != fileSize) {
        return extent;
    }
    std::uint64_t end = layout.certificateOffset;
    std::array<std::uint8_t, certificateAlignment - 1> padding{};
    // At most 7 bytes are padding, and reach never goes back into the image. With content ending
    // at 1005 and the table at 1008, three zeros are dropped and end becomes 1005. A trailer loses
    // nothing, as its last byte is 'G'.
    const std::size_t reach = static_cast<std::size_t>(
        std::min<std::uint64_t>(padding.size(), end - layout.imageEnd));
    if (reach > 0 && read(end - reach, std::span(padding).first(reach))) {
        for (std::size_t i = reach; i > 0 && padding[i - 1] == 0; --i) --end;
    }
    extent.contentEnd = end;
    return extent;
}

}  // namespace slideshow
