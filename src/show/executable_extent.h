#pragma once
// Where a Windows executable's own bytes end and what follows them: a package appended by
// slideshow-pack, then perhaps an Authenticode signature added afterwards (signing appends
// the certificate table at the end of the file and names it in the PE security directory,
// padding the bytes before it to a multiple of 8 with zeros).

#include <cstdint>
#include <functional>
#include <span>

namespace slideshow {

// Fills into with the file's bytes at offset; false when the read fails or passes the end.
using ExecutableRead = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> into)>;

struct ExecutableExtent {
    // The end of what was there before signing: the start of a certificate table that ends
    // the file, without the zero padding before it; the file's size when it is not signed.
    std::uint64_t contentEnd = 0;
    // The end of the PE image (headers, sections and symbols); 0 when it is no PE file.
    std::uint64_t imageEnd = 0;
};

ExecutableExtent measureExecutable(const ExecutableRead& read, std::uint64_t fileSize);

}  // namespace slideshow
