#pragma once
// The running program's own executable file, mapped read-only for the whole run, so that a
// package appended to it can be played in place.

#include <cstdint>
#include <span>

namespace slideshow {

class OwnExecutable {
public:
    OwnExecutable();  // maps /proc/self/exe; bytes() is empty when that fails
    ~OwnExecutable();
    OwnExecutable(const OwnExecutable&) = delete;
    OwnExecutable& operator=(const OwnExecutable&) = delete;

    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace slideshow
