#pragma once
// UTF-8 and UTF-16 for the tool's Win32 file layer, and the messages of Win32 errors.

#include <windows.h>

#include <string>
#include <string_view>

namespace slideshow {

std::wstring wideText(std::string_view utf8);
std::string utf8Text(std::wstring_view wide);
// The reason for an error code, worded as the POSIX build words the common ones.
std::string win32ErrorText(DWORD error);

}  // namespace slideshow
