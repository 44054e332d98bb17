#pragma once
// A file's Win32 attributes, through links.

#include <windows.h>

#include <filesystem>

namespace slideshow {

// The attributes of what path names, a link's target for a link; INVALID_FILE_ATTRIBUTES
// when there is nothing there (a dangling link too) or it can't be looked at.
DWORD fileAttributes(const std::filesystem::path& path);

}  // namespace slideshow
