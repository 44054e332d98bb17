// The Windows player's entry point.

#include <windows.h>

#include <string>

#include "app/slide_show_app.h"
#include "backends/win32/wide_text.h"
#include "backends/win32/win32_platform.h"
#include "show/package_selection.h"

// The command line is taken as wide characters, so that a path outside the ANSI code page
// arrives whole, and handed on as UTF-8: the text after the program's name, without one pair
// of double quotes around it (Explorer quotes a path with blanks).
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const wchar_t* wide = GetCommandLineW();
    const std::string commandLine = slideshow::win32::utf8FromWide(wide ? wide : L"");
    slideshow::win32::Win32Platform platform(instance);
    return slideshow::runSlideShow(platform, std::string(slideshow::windowsCommandLinePath(commandLine)));
}
