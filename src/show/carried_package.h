#pragma once
// Reading the package a player executable carries, the same way on every backend: the
// backend opens its own executable and supplies the two reads, this decides from the trailer
// what the executable carries.

#include <cstdint>
#include <functional>
#include <span>

#include "platform/file_bytes.h"

namespace slideshow {

// Fills into with the executable's bytes at offset; false when the read fails.
using TrailerRead = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> into)>;
// The size bytes at offset of the executable, into bytes.
using PackageRead =
    std::function<FileOpenResult(std::uint64_t offset, std::uint64_t size, FileBytesPtr& bytes)>;

// Completes carried (whose executablePath the backend has set) for an executable of fileSize
// bytes: None without a trailer, Damaged when the trailer names more bytes than lie in front
// of it, Found with the package's bytes, or Unreadable when a read fails. The trailer is
// looked for at the end of the file or, in an executable signed afterwards, in front of its
// certificate table. Without one, Trailing when bytes follow the end of a PE image.
void readCarriedPackage(CarriedPackage& carried, std::uint64_t fileSize,
                        const TrailerRead& readTrailer, const PackageRead& readPackage);

}  // namespace slideshow
