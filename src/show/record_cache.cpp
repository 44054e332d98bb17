/*
 * Keeps slide records under a byte budget. fetch finds or loads a record, moves its index to the
 * back of recent_, then drops others from the front. An index is in recent_ exactly while its
 * entry holds a record, and bytes_ is the sum of those records' sizes.
 */
#include "show/record_cache.h"

#include <algorithm>

namespace slideshow {

void RecordCache::reset(std::size_t count) {
    entries_.clear();
    entries_.resize(count);
    recent_.clear();
    bytes_ = 0;
}

bool RecordCache::held(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < entries_.size() &&
           entries_[static_cast<std::size_t>(index)].record != nullptr;
}

const LoadedRecord* RecordCache::fetch(const LazyPackage& package, int index, int keepA,
                                       int keepB) {
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return nullptr;
    Entry& entry = entries_[static_cast<std::size_t>(index)];
    if (entry.failed) return nullptr;
    if (entry.record) {
        recent_.erase(std::find(recent_.begin(), recent_.end(), index));
    } else {
        entry.record = package.load(static_cast<std::size_t>(index));
        if (!entry.record) {
            // The slide is not tried again until reset.
            entry.failed = true;
            return nullptr;
        }
        bytes_ += entry.record->bytes.size();
    }
    recent_.push_back(index);
    // The total may stay over budget when only the spared slides are left.
    for (std::size_t i = 0; bytes_ > budgetBytes && i < recent_.size();) {
        const int candidate = recent_[i];
        if (candidate == index || candidate == keepA || candidate == keepB) {
            ++i;
            continue;
        }
        Entry& old = entries_[static_cast<std::size_t>(candidate)];
        bytes_ -= old.record->bytes.size();
        old.record.reset();
        recent_.erase(recent_.begin() + static_cast<std::ptrdiff_t>(i));
        // Called once the books are settled, so held(candidate) is already false.
        dropped_(candidate);
    }
    return entry.record.get();
}

}  // namespace slideshow
