#pragma once
// A package source over bytes in memory that logs every read, so that tests can see what a
// lazily read package asked for. A size different from the bytes' stands for a server that
// reports another length; failAt makes reads that touch that offset fail.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "show/package_source.h"

namespace slideshow::test {

class MemorySource final : public PackageSource {
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes)
        : bytes_(std::move(bytes)), size_(bytes_.size()) {}

    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t offset, std::span<std::uint8_t> destination) override {
        reads.emplace_back(offset, destination.size());
        bytesRead += destination.size();
        if (offset > bytes_.size() || bytes_.size() - offset < destination.size()) return false;
        if (failAt >= offset && failAt < offset + destination.size()) return false;
        std::memcpy(destination.data(), bytes_.data() + offset, destination.size());
        return true;
    }
    void prefetch(std::uint64_t offset, std::uint64_t length) override {
        prefetched.emplace_back(offset, length);
    }

    void reportSize(std::uint64_t size) { size_ = size; }

    std::vector<std::pair<std::uint64_t, std::size_t>> reads;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> prefetched;
    std::uint64_t bytesRead = 0;
    std::uint64_t failAt = UINT64_MAX;

private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t size_;
};

}  // namespace slideshow::test
