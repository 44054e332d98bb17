#pragma once
// Whole-file reading and writing for the tool, with messages fit for the user.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace slideshow {

// No input can be larger than a package can be.
inline constexpr std::uint64_t maxInputSize = 0x7FFFFFFF;

struct FileRead {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty when the file was read
};
// Reads a regular file of at most maxSize bytes in one pass. A folder, a device, a FIFO or a
// socket, or a file over the limit, is refused before anything is read or allocated.
FileRead readFile(const std::filesystem::path& path, std::uint64_t maxSize = maxInputSize);

// At most the first count bytes of a regular file; empty when it can't be read.
std::vector<std::uint8_t> readFileHead(const std::filesystem::path& path, std::size_t count);

// Writes to a temporary file beside path and renames it over path, so that a failure or an
// interruption (SIGINT, SIGTERM, SIGHUP; Ctrl+C, Ctrl+Break, the console closed) leaves no
// half-written file and any earlier file at path untouched. A file that is replaced keeps its
// permissions (Windows: attributes); a read-only one is refused unless force. Returns an
// error or "".
std::string writeFileReplacing(const std::filesystem::path& path,
                               std::span<const std::uint8_t> bytes, bool force = false);

// Why an output of about bytes can't be written at path, checked before the work that makes
// it: a missing folder or one that can't be written in, a folder at path, a read-only file
// there (unless force), or too little free space. "" when it looks writable.
std::string checkOutputPlace(const std::filesystem::path& path, std::uint64_t bytes,
                             bool force = false);

// Whether both paths name one existing file (through links and `..` too), so that an output
// never replaces one of a command's inputs.
bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace slideshow
