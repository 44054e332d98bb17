#pragma once
// The temporary file an output is written to before it is renamed into place. While it
// exists, SIGINT, SIGTERM and SIGHUP remove it before the program ends as the signal asks,
// so an interrupted command leaves nothing half-written behind.

#include <string>

namespace slideshow {

class PartialFile {
public:
    // Makes a new private file beside path (path + ".partial-XXXXXX"); check fd().
    explicit PartialFile(const std::string& path);
    ~PartialFile();  // closes and removes the file unless it was renamed into place
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    // Closes the file; false (errno set) when the close fails.
    bool close();
    // Renames the file over target; false (errno set) when that fails.
    bool commit(const std::string& target);

private:
    std::string name_;
    int fd_ = -1;
    bool committed_ = false;
    bool registered_ = false;  // the signal handlers are this file's
};

}  // namespace slideshow
