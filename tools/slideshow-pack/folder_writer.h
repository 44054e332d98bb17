#pragma once
// Writing files into one folder for extract. A name is a single path component; a link in its
// place is never followed and an existing file is never written into, so nothing lands outside
// the folder and no other file that shares an existing file's data (a hard link) changes.

#include <cstdint>
#include <span>
#include <string>

namespace slideshow {

enum class WriteOutcome { written, exists, failed };

struct FolderWrite {
    WriteOutcome outcome = WriteOutcome::failed;
    std::string error;  // with failed
};

// Creates name in the folder (an open descriptor of it). Without replace an existing entry is
// left alone (exists); with replace the bytes go to a new file that is then renamed over it.
FolderWrite writeInFolder(int folder, const std::string& name, std::span<const std::uint8_t> bytes,
                          bool replace);

}  // namespace slideshow
