#pragma once
// A package that is read in pieces rather than held whole: a web page reads it from its web
// server or from the file the user chose, and reads only what the show needs.

#include <cstdint>
#include <span>

namespace slideshow {

class PackageSource {
public:
    virtual ~PackageSource() = default;

    // The package's byte count as the source reports it (the file's size): the acceptance
    // rule holds the package's size word against it.
    virtual std::uint64_t size() const = 0;
    // Fills destination with the bytes at offset, waiting for them if need be; false when
    // they can't be had (past the end, or the source failed).
    virtual bool read(std::uint64_t offset, std::span<std::uint8_t> destination) = 0;
    // The bytes at offset will probably be read soon: a source may fetch them meanwhile.
    virtual void prefetch(std::uint64_t offset, std::uint64_t length) {
        (void)offset;
        (void)length;
    }
};

}  // namespace slideshow
