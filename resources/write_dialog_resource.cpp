// Writes the settings dialog as a resource script (DIALOGEX) from its template, so that the
// Windows player's dialog resource and the template the other backends use are one source.
// Usage: write-dialog-resource OUTPUT.rc

#include <cstdio>
#include <string>
#include <string_view>

#include "backends/win32/control_styles.h"
#include "settings/dialog_template.h"

namespace slideshow {
namespace {

// A resource script string: doubled quotes, escaped backslashes.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') {
            out += "\"\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string controlLine(const ControlDescription& description) {
    const win32::WindowStyles styles = win32::controlStyles(description);
    // A bitmap static names its bitmap resource by number in place of a text.
    const std::string text =
        description.imageId != 0 ? std::to_string(description.imageId) : quoted(description.text);
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, ", %d, %s, 0x%08X, %d, %d, %d, %d, 0x%08X",
                  description.id, quoted(description.className).c_str(),
                  static_cast<unsigned>(styles.style), description.x, description.y,
                  description.width, description.height,
                  static_cast<unsigned>(styles.extendedStyle));
    return "    CONTROL " + text + numbers + "\n";
}

std::string dialogScript(const DialogTemplate& dialog) {
    std::string out = "// Generated from the settings dialog's template; do not edit.\n";
    out += std::to_string(dialog.resourceId) + " DIALOGEX 0, 0, " +
           std::to_string(dialog.width) + ", " + std::to_string(dialog.height) + "\n";
    char styleLine[32];
    std::snprintf(styleLine, sizeof styleLine, "STYLE 0x%08X\n",
                  static_cast<unsigned>(win32::dialogStyle));
    out += styleLine;
    out += "CAPTION " + quoted(dialog.caption) + "\n";
    // Weight 0, not italic, DEFAULT_CHARSET.
    out += "FONT " + std::to_string(dialog.fontPoints) + ", " + quoted(dialog.fontName) +
           ", 0, 0, 1\n";
    out += "BEGIN\n";
    for (const ControlDescription& description : dialog.controls) {
        out += controlLine(description);
    }
    out += "END\n";
    return out;
}

}  // namespace
}  // namespace slideshow

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: write-dialog-resource OUTPUT.rc\n", stderr);
        return 2;
    }
    const std::string script = slideshow::dialogScript(slideshow::settingsDialogTemplate());
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::fprintf(stderr, "write-dialog-resource: cannot write %s\n", argv[1]);
        return 1;
    }
    const bool written = std::fwrite(script.data(), 1, script.size(), file) == script.size();
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "write-dialog-resource: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
