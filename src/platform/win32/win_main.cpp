// The Windows player's entry point.

#include <windows.h>

#include "app/slide_show_app.h"
#include "platform/win32/win32_platform.h"

// The command-line text arrives as the system hands it over: after the program's name, with
// the blanks in front skipped. It is the package path as it stands, quotes and all.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    slideshow::win32::Win32Platform platform(instance);
    return slideshow::runSlideShow(platform, commandLine ? commandLine : "");
}
