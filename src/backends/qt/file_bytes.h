#pragma once
// Package files on Linux: read into memory whole. Mapping them would save the copy, but a
// mapped file that another program truncates while the show plays raises SIGBUS on the next
// read of a page past its new end; the 64-bit address space has room for the copy.

#include <string_view>

#include "platform/file_bytes.h"

namespace slideshow {

// What an errno value from opening a file or a folder means to the program.
FileOpenResult fileOpenResultOf(int error);

// With packageHead, a file whose size word does not match its length gives its head only.
FileOpenResult readFileBytes(std::string_view path, FileBytesPtr& file, bool packageHead = true);

// The package appended to /proc/self/exe: the trailer is read first, then only the package.
CarriedPackage readCarriedPackage();

}  // namespace slideshow
