/*
 * Opens a show package by reading just its header and row table, then fetches single records on
 * request. open checks the declared size and keeps the table in head_, from which the other
 * methods take their rows. load reads a guessed length, lets recordEnd find the real one, reads
 * what is missing and has walkRecord check the result. Later reads go to the source given to open,
 * so it must outlive the package.
 */
#include "show/lazy_package.h"

#include <algorithm>
#include <array>

#include "show/little_endian.h"
#include "show/package_selection.h"

namespace slideshow {

namespace {

// A record read when its row's bodySize is no help: enough for the fields of a typical slide
// to need no second read, small enough to cost little when the record is smaller.
constexpr std::uint64_t unhintedReadSize = 64 * 1024;

std::uint32_t wordIn(std::span<const std::uint8_t> bytes, std::size_t at) {
    return readLe32(bytes.subspan(at).first<4>());
}

}  // namespace

// declaredSize stays 0 until the first word has been read, so the caller can pass it on to
// sourceRefusalText after any refusal.
std::optional<LazyPackage> LazyPackage::open(PackageSource& source, SourceRefusal& refusal,
                                             std::uint32_t& declaredSize) {
    declaredSize = 0;
    const std::uint64_t size = source.size();
    if (size == 0) {
        refusal = SourceRefusal::empty;
        return std::nullopt;
    }
    std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(
        size, packageHeaderSize)));
    if (!source.read(0, head)) {
        refusal = SourceRefusal::unreadable;
        return std::nullopt;
    }
    if (head.size() < 4) {
        refusal = SourceRefusal::notPackage;
        return std::nullopt;
    }
    declaredSize = wordIn(head, 0);
    // A wrong size alone doesn't make a file a damaged package: sizeMismatch also needs a header
    // that looks like one, and anything else is refused as notPackage.
    if (declaredSize != size || head.size() < packageHeaderSize) {
        refusal = declaredSize != size && looksLikePackage(head) ? SourceRefusal::sizeMismatch
                                                                 : SourceRefusal::notPackage;
        return std::nullopt;
    }
    // The row count is signed: zero or less gives no rows, and a larger one is cut to what fits. A
    // header declaring 1000 rows with room for 10 gives 10, so the table never outgrows the
    // source.
    const auto declaredRows = static_cast<std::int32_t>(wordIn(head, 4));
    const std::uint64_t fitting = (size - packageHeaderSize) / packageEntrySize;
    const auto rows = declaredRows <= 0
                          ? std::size_t{0}
                          : static_cast<std::size_t>(std::min<std::uint64_t>(
                                static_cast<std::uint64_t>(declaredRows), fitting));
    // Growing head keeps the header bytes already read, so only the rows are fetched.
    head.resize(packageHeaderSize + rows * packageEntrySize);
    if (rows > 0 && !source.read(packageHeaderSize, std::span(head).subspan(packageHeaderSize))) {
        refusal = SourceRefusal::unreadable;
        return std::nullopt;
    }
    refusal = SourceRefusal::none;
    return LazyPackage(source, std::move(head), rows);
}

PackageHeader LazyPackage::header() const {
    return PackageHeader(std::span<const std::uint8_t>(head_).first<packageHeaderSize>());
}

// row must be below the count that open kept, as the position is computed straight from it.
PackageEntry LazyPackage::entry(std::size_t row) const {
    return PackageEntry(std::span<const std::uint8_t>(head_)
                            .subspan(packageHeaderSize + row * packageEntrySize)
                            .first<packageEntrySize>());
}

// How much to read for a record before its real length is known. The row's offset must already be
// checked: a negative one, or one past the end, would make the subtraction wrap.
std::uint64_t LazyPackage::hintedSize(std::size_t row) const {
    const std::uint64_t start = static_cast<std::uint32_t>(entry(row).bodyOffset());
    const std::int32_t bodySize = entry(row).bodySize();
    const std::uint64_t left = size_ - start;
    // Four length words alone take 16 bytes, so a smaller bodySize can't be right, nor can one
    // reaching past the source. With 4000 bytes left, a bodySize of 5000 is ignored and 4000 bytes
    // are read.
    if (bodySize >= 16 && static_cast<std::uint64_t>(bodySize) <= left) {
        return static_cast<std::uint64_t>(bodySize);
    }
    return std::min(left, unhintedReadSize);
}

// Steps over four fields, each a length word and that many bytes, to find where the record ends;
// none means a read failed. Lengths 5, 0, 100 and -1 end it at start + 121.
std::optional<std::uint64_t> LazyPackage::recordEnd(std::uint64_t start,
                                                    std::span<const std::uint8_t> first) const {
    std::uint64_t position = start;
    for (int field = 0; field < 4; ++field) {
        // A record running past the source ends with it, which leaves walkRecord to judge the
        // shortened bytes.
        if (size_ - position < 4) return size_;
        std::int32_t length = 0;
        // A length word lying wholly in the first read is taken from there. Otherwise just its 4
        // bytes are read, so a long field is skipped without loading it.
        if (position + 4 - start <= first.size()) {
            length = static_cast<std::int32_t>(wordIn(first, position - start));
        } else {
            std::array<std::uint8_t, 4> word{};
            if (!source_->read(position, word)) return std::nullopt;
            length = static_cast<std::int32_t>(readLe32(std::span<const std::uint8_t, 4>(word)));
        }
        position += 4;
        // A negative length is a fault the walk reports, or (the clip's) no clip: either
        // way the record ends here.
        if (length < 0) return position;
        if (size_ - position < static_cast<std::uint64_t>(length)) return size_;
        position += static_cast<std::uint64_t>(length);
    }
    return position;
}

// Gives null when the offset lies outside the source, a read fails or walkRecord finds a fault.
std::unique_ptr<LoadedRecord> LazyPackage::load(std::size_t row) const {
    const std::int32_t offset = entry(row).bodyOffset();
    if (offset < 0 || static_cast<std::uint64_t>(offset) > size_) return nullptr;
    const auto start = static_cast<std::uint64_t>(offset);
    auto loaded = std::make_unique<LoadedRecord>();
    loaded->bytes.resize(static_cast<std::size_t>(hintedSize(row)));
    if (!source_->read(start, loaded->bytes)) return nullptr;
    const std::optional<std::uint64_t> end = recordEnd(start, loaded->bytes);
    if (!end) return nullptr;
    const auto wanted = static_cast<std::size_t>(*end - start);
    const std::size_t have = loaded->bytes.size();
    // The guess may be too long or too short. Shrinking drops the surplus; growing keeps what was
    // read, so a 200,000-byte record after a first read of 65,536 needs only the other 134,464.
    loaded->bytes.resize(wanted);
    if (wanted > have &&
        !source_->read(start + have, std::span(loaded->bytes).subspan(have))) {
        return nullptr;
    }
    const RecordWalk walked = walkRecord(loaded->bytes, 0);
    if (walked.fault != RecordFault::none) return nullptr;
    loaded->record = walked.record;
    return loaded;
}

void LazyPackage::prefetch(std::size_t row) const {
    const std::int32_t offset = entry(row).bodyOffset();
    // An offset equal to the size leaves nothing to fetch and is skipped here, whereas load passes
    // it on to walkRecord.
    if (offset < 0 || static_cast<std::uint64_t>(offset) >= size_) return;
    source_->prefetch(static_cast<std::uint64_t>(offset), hintedSize(row));
}

std::string sourceRefusalText(std::string_view name, SourceRefusal refusal, std::uint64_t size,
                              std::uint32_t declaredSize) {
    const std::string named(name);
    switch (refusal) {
    case SourceRefusal::none:
        return {};
    case SourceRefusal::empty:
        return named + " is empty";
    case SourceRefusal::notPackage:
        return named + " is not a show package";
    // With 900 bytes held and 1000 declared the text ends in "(cut short)"; with 1100 held, in
    // "(bytes added at its end)".
    case SourceRefusal::sizeMismatch:
        return named + " is damaged: it holds " + std::to_string(size) +
               " bytes where its header says " + std::to_string(declaredSize) +
               (declaredSize > size ? " (cut short)" : " (bytes added at its end)");
    case SourceRefusal::unreadable:
        return named + " could not be read";
    }
    return named + " is not a show package";
}

}  // namespace slideshow
