#pragma once
// Files the program reads: a package named on the command line, and the package its own
// executable carries. A backend maps them read-only or reads them into memory; either way the
// bytes stay valid and unchanged for as long as the FileBytes lives.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace slideshow {

class FileBytes {
public:
    virtual ~FileBytes() = default;
    virtual std::span<const std::uint8_t> bytes() const = 0;
    // The file's length: more than bytes() holds when only its head was read, because its
    // size word did not match its length (such a file is refused, with its real length).
    virtual std::uint64_t fileSize() const { return bytes().size(); }
};

using FileBytesPtr = std::unique_ptr<FileBytes>;

enum class FileOpenResult {
    Opened,
    NotFound,      // the path names nothing
    IsFolder,      // the path names a folder
    AccessDenied,  // the system refused to open it
    InUse,         // another program has it open for writing
    TooBig,        // more bytes than a package's 32-bit size word can count
    NotRegularFile,  // a device, a FIFO or a socket: refused before anything is read
    ReadFailed,    // it could not be mapped or read (or is no regular file)
};

// One entry of a folder: its name (UTF-8, no path) and whether it is a folder itself.
struct FolderEntry {
    std::string name;
    bool isFolder = false;
};
using FolderListing = std::vector<FolderEntry>;

// The package appended to the program's own executable (see show/appended_package.h).
struct CarriedPackage {
    enum class State {
        None,        // the executable carries no package
        Found,       // bytes holds it
        Damaged,     // its trailer is there, but names more bytes than lie in front of it
        Unreadable,  // the executable could not be opened or read: openResult says why
        Trailing,    // no package, but extraBytes follow the end of the executable's image
    };
    State state = State::None;
    FileOpenResult openResult = FileOpenResult::Opened;
    std::string executablePath;  // UTF-8, for messages; empty when unknown
    std::uint64_t extraBytes = 0;  // with Trailing
    FileBytesPtr bytes;
};

}  // namespace slideshow
