#pragma once
// Package files on Windows: mapped read-only instead of read, so a big show costs address
// space but no copy. The file stays open, shared for reading only, for as long as its bytes
// are in use: no other program can write to it or truncate it meanwhile.

#include <string>
#include <string_view>

#include "platform/file_bytes.h"

namespace slideshow::win32 {

// path is UTF-8.
// With packageHead, a file whose size word does not match its length gives its head only.
FileOpenResult mapFile(std::string_view path, FileBytesPtr& file, bool packageHead = true);

// The path in the form the system takes past MAX_PATH characters ("\\?\" in front of the
// full path); shorter paths as they are.
std::wstring extendedLengthPath(const std::wstring& path);

// The program's own executable file; empty when the system does not say.
std::wstring ownExecutablePath();

// The package appended to the program's own executable: its trailer is read, then only the
// package is mapped.
CarriedPackage mapCarriedPackage();

}  // namespace slideshow::win32
