#pragma once
// The page's package (the one it carries, its web server's or the file the user chose) as a
// PackageSource: reads wait (Asyncify) for the page to deliver the bytes.

#include <cstdint>

#include "show/package_source.h"

namespace slideshow {

class WebPackageSource final : public PackageSource {
public:
    explicit WebPackageSource(std::uint64_t size) : size_(size) {}

    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t offset, std::span<std::uint8_t> destination) override;
    void prefetch(std::uint64_t offset, std::uint64_t length) override;

private:
    std::uint64_t size_;
};

}  // namespace slideshow
