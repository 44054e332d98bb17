// For the Wine test "interrupt": holds slideshow-pack's partial file beside PATH, open (as
// while the output is written) or closed (as just before it is renamed into place), until
// Ctrl+C ends the program. Ends with 2 when nothing came within a minute.
// Usage: partial-file-check open|closed PATH

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "file_layer.h"
#include "partial_file.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = slideshow::programArguments(argc, argv);
    if (arguments.size() != 3 || (arguments[1] != "open" && arguments[1] != "closed")) {
        std::fprintf(stderr, "usage: partial-file-check open|closed PATH\n");
        return 1;
    }
    slideshow::PartialFile partial(slideshow::pathFromText(arguments[2]));
    DWORD written = 0;
    if (!partial.valid() || !WriteFile(partial.native(), "x", 1, &written, nullptr)) return 3;
    if (arguments[1] == "closed" && !partial.close()) return 3;
    std::printf("%s\n", slideshow::pathText(partial.name()).c_str());
    std::fflush(stdout);
    Sleep(60000);
    return 2;
}
