#pragma once
// Listing a folder on Windows (wide names, handed on as UTF-8), for playing a folder.

#include <string_view>

#include "platform/file_bytes.h"

namespace slideshow::win32 {

FileOpenResult listFolderEntries(std::string_view path, FolderListing& entries);

}  // namespace slideshow::win32
