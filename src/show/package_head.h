#pragma once
// The first look at a package file before it is read whole: its size word against its length,
// so that a big file that is no package (or a damaged one) costs only its header.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/file_bytes.h"

namespace slideshow {

// The bytes read first: as many as a package header has, or the whole of a shorter file.
inline constexpr std::size_t packageHeadSize = 108;

// Whether a file of fileSize bytes that starts with head is to be read whole: its size word
// says so, or it is too short to have one (the acceptance rule then refuses it).
bool headMatchesFileSize(std::span<const std::uint8_t> head, std::uint64_t fileSize);

// The head alone of a file of fileSize bytes, for the message that says why it is refused.
FileBytesPtr headOnlyBytes(std::vector<std::uint8_t> head, std::uint64_t fileSize);

}  // namespace slideshow
