/*
 * Reads slide records out of one flat block of little-endian bytes. ShowPackage::accept compares
 * the block with the size it declares; after that, rowCount says how many table rows can be read,
 * entry picks one, and walk follows the row's body offset into walkRecord. There a RecordCursor
 * steps through name, caption, picture and clip, and the first field that doesn't fit ends the
 * walk with a RecordFault. The fields of a record are views into the block, not copies, so the
 * block must outlive them.
 */
#include "show/show_package.h"

#include <algorithm>
#include <cstring>

#include "show/little_endian.h"

namespace slideshow {

namespace {

std::uint32_t wordAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    // The span does not promise a range check here, so callers make sure that four bytes exist
    // from offset on.
    return readLe32(bytes.subspan(offset).first<4>());
}

std::int32_t signedWordAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    // A word with its top bit set comes out negative: 0xFFFFFFFF reads as -1. This is why counts,
    // offsets and lengths are tested for their sign before use.
    return static_cast<std::int32_t>(wordAt(bytes, offset));
}

// Text fields are NUL-terminated; one without a NUL is taken whole, never read past its end.
std::string_view textOf(std::span<const std::uint8_t> field) {
    const auto* begin = reinterpret_cast<const char*>(field.data());
    const void* nul = std::memchr(begin, 0, field.size());
    const std::size_t length =
        nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - begin) : field.size();
    return {begin, length};
}

// Reads length-prefixed fields one after another, checking each against the block's end.
class RecordCursor {
public:
    // The position must not lie beyond the block's end: both range checks below subtract it from
    // the block's size, and an unsigned difference below 0 would wrap to a huge number.
    RecordCursor(std::span<const std::uint8_t> block, std::size_t position)
        : block_(block), position_(position) {}

    // The next length word, or nothing when it lies past the block's end.
    std::optional<std::int32_t> length() {
        if (block_.size() - position_ < 4) {
            return std::nullopt;
        }
        const std::int32_t value = signedWordAt(block_, position_);
        position_ += 4;
        return value;
    }

    // The next count bytes, or nothing when they run past the block's end.
    std::optional<std::span<const std::uint8_t>> field(std::int32_t count) {
        const auto size = static_cast<std::size_t>(count);
        // Comparing with the bytes left, instead of adding size to position_, keeps a huge length
        // from overflowing the sum. A count of 0 succeeds with an empty field.
        if (block_.size() - position_ < size) {
            return std::nullopt;
        }
        auto bytes = block_.subspan(position_, size);
        position_ += size;
        return bytes;
    }

    std::size_t position() const { return position_; }

private:
    std::span<const std::uint8_t> block_;
    std::size_t position_;  // never beyond block_.size()
};

// A failed walk hands back an empty record and position 0; fields read before the fault are
// dropped.
RecordWalk fault(RecordFault reason) { return RecordWalk{reason, {}, 0}; }

}  // namespace

std::uint32_t PackageHeader::packageSize() const { return wordAt(bytes_, 0); }
std::int32_t PackageHeader::entryCount() const { return signedWordAt(bytes_, 4); }
std::int32_t PackageHeader::defaultWidth() const { return signedWordAt(bytes_, 8); }
std::int32_t PackageHeader::defaultHeight() const { return signedWordAt(bytes_, 12); }
std::int32_t PackageHeader::delayTicks() const { return signedWordAt(bytes_, 16); }
std::uint32_t PackageHeader::headerColor() const { return wordAt(bytes_, 20); }
std::int32_t PackageHeader::synchronize() const { return signedWordAt(bytes_, 24); }
std::string_view PackageHeader::title() const {
    return textOf(std::span<const std::uint8_t>(bytes_).subspan(packageTitleOffset,
                                                                packageTitleSize));
}

std::int32_t PackageEntry::entryIndex() const { return signedWordAt(bytes_, 0); }
std::int32_t PackageEntry::bodySize() const { return signedWordAt(bytes_, 4); }
std::int32_t PackageEntry::bodyOffset() const { return signedWordAt(bytes_, 8); }
std::int32_t PackageEntry::reserved() const { return signedWordAt(bytes_, 12); }

std::string_view describe(RecordFault fault) {
    switch (fault) {
        case RecordFault::none: return "no fault";
        case RecordFault::bodyOffsetOutside: return "its body offset lies outside the package";
        case RecordFault::nameLengthNegative: return "its name length is negative";
        case RecordFault::nameOutside: return "its name runs past the end of the package";
        case RecordFault::captionLengthNegative: return "its caption length is negative";
        case RecordFault::captionOutside: return "its caption runs past the end of the package";
        case RecordFault::pictureLengthNegative: return "its picture length is negative";
        case RecordFault::pictureOutside: return "its picture runs past the end of the package";
        case RecordFault::soundOutside: return "its clip runs past the end of the package";
    }
    return "unknown fault";
}

Acceptance checkAcceptance(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4) {
        return Acceptance::tooShort;
    }
    // The match must be exact, so a cut-off block and one with extra bytes at its end are both
    // refused. This comes before the header check: 10 bytes that declare 10 give headerIncomplete,
    // but 10 bytes that declare 12 give sizeMismatch.
    if (wordAt(bytes, 0) != bytes.size()) {
        return Acceptance::sizeMismatch;
    }
    if (bytes.size() < packageHeaderSize) {
        return Acceptance::headerIncomplete;
    }
    return Acceptance::accepted;
}

std::optional<ShowPackage> ShowPackage::accept(std::span<const std::uint8_t> bytes) {
    if (checkAcceptance(bytes) != Acceptance::accepted) {
        return std::nullopt;
    }
    return ShowPackage(bytes);
}

PackageHeader ShowPackage::header() const {
    return PackageHeader(bytes_.first<packageHeaderSize>());
}

std::size_t ShowPackage::rowCount() const {
    const std::int32_t declared = header().entryCount();
    if (declared <= 0) {
        return 0;
    }
    // The subtraction can't wrap, because accept refuses blocks shorter than the header. The
    // division drops a partial row: with 5 rows declared and room for three and a half, the result
    // is 3.
    const std::size_t fitting = (bytes_.size() - packageHeaderSize) / packageEntrySize;
    return std::min(static_cast<std::size_t>(declared), fitting);
}

// The row must be below rowCount(); it is not checked here.
PackageEntry ShowPackage::entry(std::size_t row) const {
    return PackageEntry(
        bytes_.subspan(packageHeaderSize + row * packageEntrySize).first<packageEntrySize>());
}

RecordWalk ShowPackage::walk(std::size_t row) const {
    const std::int32_t offset = entry(row).bodyOffset();
    // An offset equal to the block's size passes, but then no length word is left, so the walk
    // reports nameOutside.
    if (offset < 0 || static_cast<std::size_t>(offset) > bytes_.size()) {
        return fault(RecordFault::bodyOffsetOutside);
    }
    return walkRecord(bytes_, static_cast<std::size_t>(offset));
}

// A missing length word counts as the fault of the field it announces. For example, a 3-byte name,
// no caption, a 2-byte picture and no clip take 4+3+4+4+2+4 = 21 bytes, so the walk ends at
// position + 21.
RecordWalk walkRecord(std::span<const std::uint8_t> block, std::size_t position) {
    RecordCursor cursor(block, position);
    SlideRecord record;

    const auto nameLength = cursor.length();
    if (!nameLength) return fault(RecordFault::nameOutside);
    if (*nameLength < 0) return fault(RecordFault::nameLengthNegative);
    const auto name = cursor.field(*nameLength);
    if (!name) return fault(RecordFault::nameOutside);
    record.name = textOf(*name);

    const auto captionLength = cursor.length();
    if (!captionLength) return fault(RecordFault::captionOutside);
    // A negative caption length would move every later field backwards: the record is broken.
    if (*captionLength < 0) return fault(RecordFault::captionLengthNegative);
    // Length 0 leaves hasCaption false, while a caption holding just a NUL sets it and gives empty
    // text.
    if (*captionLength > 0) {
        const auto caption = cursor.field(*captionLength);
        if (!caption) return fault(RecordFault::captionOutside);
        record.hasCaption = true;
        record.caption = textOf(*caption);
    }

    const auto pictureLength = cursor.length();
    if (!pictureLength) return fault(RecordFault::pictureOutside);
    // Length 0 is no fault here: the record then carries an empty picture.
    if (*pictureLength < 0) return fault(RecordFault::pictureLengthNegative);
    const auto picture = cursor.field(*pictureLength);
    if (!picture) return fault(RecordFault::pictureOutside);
    record.picture = *picture;

    // The clip is the last field, so a length not above 0 simply means no clip.
    const auto soundLength = cursor.length();
    // The length word is required even when there is no clip.
    if (!soundLength) return fault(RecordFault::soundOutside);
    if (*soundLength > 0) {
        const auto sound = cursor.field(*soundLength);
        if (!sound) return fault(RecordFault::soundOutside);
        record.sound = *sound;
    }
    return RecordWalk{RecordFault::none, record, cursor.position()};
}

std::vector<SlideRecord> ShowPackage::slides() const {
    std::vector<SlideRecord> result;
    const std::size_t rows = rowCount();
    result.reserve(rows);
    for (std::size_t row = 0; row < rows; ++row) {
        const RecordWalk walked = walk(row);
        // Broken rows are left out, so an index in the result can differ from the table row: if
        // row 1 of 3 is broken, result 1 is row 2.
        if (walked.fault == RecordFault::none) {
            result.push_back(walked.record);
        }
    }
    return result;
}

}  // namespace slideshow
