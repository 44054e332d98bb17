#pragma once
// The temporary file an output is written to before it is renamed into place. While it
// exists, an interruption removes it before the program ends: SIGINT, SIGTERM and SIGHUP on
// POSIX (partial_file.cpp), Ctrl+C, Ctrl+Break and closing the console on Windows
// (partial_file_win32.cpp). So an interrupted command leaves nothing half-written behind.

#include <filesystem>

namespace slideshow {

#ifdef _WIN32
using NativeFile = void*;  // a HANDLE
#else
using NativeFile = int;  // a descriptor
#endif

class PartialFile {
public:
    // Makes a new private file beside path (path + ".partial-" and a random part); check
    // valid(), and errno or GetLastError() for why not.
    explicit PartialFile(const std::filesystem::path& path);
    ~PartialFile();  // closes and removes the file unless it was renamed into place
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    bool valid() const;
    NativeFile native() const { return file_; }
    const std::filesystem::path& name() const { return name_; }
    // Closes the file; false (errno or GetLastError() set) when the close fails.
    bool close();
    // Renames the file over target; false (errno or GetLastError() set) when that fails.
    bool commit(const std::filesystem::path& target);

private:
    std::filesystem::path name_;
    NativeFile file_;
    bool committed_ = false;
    bool registered_ = false;  // the interruption handlers are this file's
};

}  // namespace slideshow
