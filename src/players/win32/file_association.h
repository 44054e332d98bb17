#pragma once
// Associating .show files with this player for the current user (HKCU\Software\Classes, no
// administrator rights needed): `slideshow.exe --register` and `--unregister`.

#include <windows.h>

#include <string>

namespace slideshow::win32 {

// Makes .show files open with the running executable, with its icon. Returns an error or "".
std::wstring registerShowFiles();
// Takes the association away again, if it is this program's. Returns an error or "".
std::wstring unregisterShowFiles();

}  // namespace slideshow::win32
