#pragma once
// A show package read through a PackageSource: the header and the entry table are read once,
// each slide's record when the show asks for it. The same acceptance rule and the same walk
// of a record as for a package held whole.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "show/package_source.h"
#include "show/show_package.h"

namespace slideshow {

// One slide's record read from the source: record points into bytes.
struct LoadedRecord {
    std::vector<std::uint8_t> bytes;
    SlideRecord record;
};

// Why a source is refused.
enum class SourceRefusal {
    none,
    empty,           // no bytes at all
    notPackage,      // no size word, or nothing like a package's header
    sizeMismatch,    // it looks like a package, but its size word differs from its size
    unreadable,      // the source failed while the header or table was read
};

class LazyPackage {
public:
    // The package when the source's first word equals its size and the header is there;
    // else none, with refusal saying why and declaredSize holding the size word when the
    // source has one.
    static std::optional<LazyPackage> open(PackageSource& source, SourceRefusal& refusal,
                                           std::uint32_t& declaredSize);

    PackageHeader header() const;
    std::uint64_t size() const { return size_; }
    // Rows of the entry table inside the package (see ShowPackage::rowCount).
    std::size_t rowCount() const { return rows_; }
    PackageEntry entry(std::size_t row) const;  // row < rowCount()

    // Reads the row's record from the source and walks it; null when it can't be read or
    // points outside the package. Reads only the bytes the row points to: the record, plus
    // at most its four length words when the row's bodySize is wrong.
    std::unique_ptr<LoadedRecord> load(std::size_t row) const;
    // Tells the source that the row's record will be read soon.
    void prefetch(std::size_t row) const;
    // Reads bytes no row need point to (the settings block at the package's end); false when
    // they can't be had.
    bool readBytes(std::uint64_t offset, std::span<std::uint8_t> destination) const {
        return offset <= size_ && destination.size() <= size_ - offset &&
               source_->read(offset, destination);
    }

private:
    LazyPackage(PackageSource& source, std::vector<std::uint8_t> head, std::size_t rows)
        : source_(&source), head_(std::move(head)), size_(source.size()), rows_(rows) {}

    // Where the row's record ends, from its length words (reading them when they are not in
    // first, which holds the bytes from the record's start); the package's end when a field
    // runs past it. None when the source fails.
    std::optional<std::uint64_t> recordEnd(std::uint64_t start,
                                           std::span<const std::uint8_t> first) const;
    // The bytes the row's bodySize promises, when it is a plausible record size.
    std::uint64_t hintedSize(std::size_t row) const;

    PackageSource* source_;
    std::vector<std::uint8_t> head_;  // the header and the rows that fit
    std::uint64_t size_;
    std::size_t rows_;
};

// The message for a refused source, naming it by name: "NAME is empty", "NAME is not a show
// package", "NAME is damaged: it holds N bytes where its header says M (cut short)", "NAME
// could not be read".
std::string sourceRefusalText(std::string_view name, SourceRefusal refusal,
                              std::uint64_t size, std::uint32_t declaredSize);

}  // namespace slideshow
