#pragma once
// The slides' records of a package read in pieces: read when a slide is needed, and kept,
// most recently used first, as far as a byte budget reaches, like the decoded pixels.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "show/lazy_package.h"

namespace slideshow {

// 48 MiB: a few dozen camera pictures with their clips, beside the pixel budget in a page.
inline constexpr std::size_t defaultRecordBudget = std::size_t{48} << 20;

class RecordCache {
public:
    // dropped(index) is called when the record of slide index is let go.
    explicit RecordCache(std::function<void(int)> dropped) : dropped_(std::move(dropped)) {}

    // Forgets every record (without calling dropped) and makes room for count slides.
    void reset(std::size_t count);
    // The record of slide index (read from package when it is not held, and then the most
    // recent); null when it can't be read, which is remembered. Then lets go of the least
    // recent records while the total is over the budget, never index, keepA or keepB.
    const LoadedRecord* fetch(const LazyPackage& package, int index, int keepA, int keepB);
    bool held(int index) const;
    std::size_t bytesHeld() const { return bytes_; }

    std::size_t budgetBytes = defaultRecordBudget;

private:
    struct Entry {
        std::unique_ptr<LoadedRecord> record;
        bool failed = false;
    };

    std::function<void(int)> dropped_;
    std::vector<Entry> entries_;
    std::vector<int> recent_;  // held slides, least recent first
    std::size_t bytes_ = 0;
};

}  // namespace slideshow
