#pragma once
// The show package: one block of bytes that carries a whole show. The types here are read-only
// views over that block; they copy nothing, and nothing read from the block makes them look
// outside it.
//
// Layout (all integers 32-bit little-endian, offsets from the start of the block):
//   header, 108 bytes | entry table, entryCount rows of 16 bytes | one SlideRecord per row.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace slideshow {

inline constexpr std::size_t packageHeaderSize = 108;
inline constexpr std::size_t packageEntrySize = 16;
inline constexpr std::size_t packageTitleOffset = 28;
inline constexpr std::size_t packageTitleSize = 80;  // a title holds at most 79 bytes and a NUL

class PackageHeader {
public:
    explicit PackageHeader(std::span<const std::uint8_t, packageHeaderSize> bytes)
        : bytes_(bytes) {}

    std::uint32_t packageSize() const;
    std::int32_t entryCount() const;
    std::int32_t defaultWidth() const;
    std::int32_t defaultHeight() const;
    std::int32_t delayTicks() const;  // ticks of 100 ms
    std::uint32_t headerColor() const;
    std::int32_t synchronize() const;
    // The title up to its NUL; the whole 80-byte field when it holds no NUL.
    std::string_view title() const;

private:
    std::span<const std::uint8_t, packageHeaderSize> bytes_;
};

// One row of the entry table. Only bodyOffset is used for playing.
class PackageEntry {
public:
    explicit PackageEntry(std::span<const std::uint8_t, packageEntrySize> bytes) : bytes_(bytes) {}

    std::int32_t entryIndex() const;
    std::int32_t bodySize() const;
    std::int32_t bodyOffset() const;
    std::int32_t reserved() const;

private:
    std::span<const std::uint8_t, packageEntrySize> bytes_;
};

// One slide's fields, found by walking the SlideRecord at a row's bodyOffset.
struct SlideRecord {
    std::string_view name;     // up to its NUL, or the whole field when it holds none
    bool hasCaption = false;   // captionLength above 0
    std::string_view caption;  // as name; empty when absent
    std::span<const std::uint8_t> picture;
    std::span<const std::uint8_t> sound;  // empty when the slide has no clip
};

// Why a row's SlideRecord can't be walked. A soundLength not above 0 is no fault: it means the
// slide has no clip.
enum class RecordFault {
    none,
    bodyOffsetOutside,
    nameLengthNegative,
    nameOutside,
    captionLengthNegative,
    captionOutside,
    pictureLengthNegative,
    pictureOutside,
    soundOutside,
};
std::string_view describe(RecordFault fault);

struct RecordWalk {
    RecordFault fault = RecordFault::none;
    SlideRecord record;  // meaningful only when fault is none
    std::size_t end = 0;  // offset of the first byte after the record, when fault is none
};

// Walks the SlideRecord that starts at position in block, checking every field against the
// block's end (the package's end, or the end of the bytes read of a record).
RecordWalk walkRecord(std::span<const std::uint8_t> block, std::size_t position);

// Why a block is refused.
enum class Acceptance {
    accepted,
    tooShort,         // fewer than 4 bytes: no size word
    sizeMismatch,     // the first word differs from the byte count
    headerIncomplete  // the size matches but the block can't hold the 108-byte header
};
Acceptance checkAcceptance(std::span<const std::uint8_t> bytes);

class ShowPackage {
public:
    // A package is a block whose first word equals its byte count. A block that says so but
    // is too short for the header is refused too, since there is no show to read from it.
    static std::optional<ShowPackage> accept(std::span<const std::uint8_t> bytes);

    std::span<const std::uint8_t> bytes() const { return bytes_; }
    PackageHeader header() const;

    // Rows of the entry table that lie inside the block: entryCount, cut to the rows that fit
    // (none when it is negative).
    std::size_t rowCount() const;
    PackageEntry entry(std::size_t row) const;  // row < rowCount()
    RecordWalk walk(std::size_t row) const;     // row < rowCount()

    // The slides the show plays: the records of every row that walks cleanly, in row order.
    // Rows that point outside the block are left out; the rest of the show still plays.
    std::vector<SlideRecord> slides() const;

private:
    explicit ShowPackage(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::span<const std::uint8_t> bytes_;
};

}  // namespace slideshow
