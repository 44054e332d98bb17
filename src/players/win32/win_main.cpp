// The Windows player's entry point.

#include <windows.h>

#include <string>

#include "app/slide_show_app.h"
#include "backends/win32/wide_text.h"
#include "backends/win32/win32_platform.h"
#include "players/win32/file_association.h"
#include "show/package_selection.h"

// The command line is taken as wide characters, so that a path outside the ANSI code page
// arrives whole, and handed on as UTF-8: the text after the program's name, without one pair
// of double quotes around it (Explorer quotes a path with blanks).
// --register and --unregister associate .show files with the player, or no longer, and say
// so in a message box.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const wchar_t* wide = GetCommandLineW();
    const std::string commandLine = slideshow::win32::utf8FromWide(wide ? wide : L"");
    const std::string path(slideshow::windowsCommandLinePath(commandLine));
    if (path == "--register" || path == "--unregister") {
        const bool registering = path == "--register";
        const std::wstring error = registering ? slideshow::win32::registerShowFiles()
                                               : slideshow::win32::unregisterShowFiles();
        const std::wstring text =
            !error.empty() ? error
            : registering  ? L".show files now open with this player."
                           : L".show files no longer open with this player.";
        MessageBoxW(nullptr, text.c_str(), L"SlideShow",
                    MB_OK | (error.empty() ? MB_ICONINFORMATION : MB_ICONERROR));
        return error.empty() ? 0 : 1;
    }
    slideshow::win32::Win32Platform platform(instance);
    return slideshow::runSlideShow(platform, path);
}
