#pragma once
// Listing a folder on Linux, for playing a folder of pictures.

#include <string_view>

#include "platform/file_bytes.h"

namespace slideshow {

FileOpenResult listFolderEntries(std::string_view path, FolderListing& entries);

}  // namespace slideshow
