// `slideshow-pack export-html -o OUT [--web-player FILE] (--player-only | PACKAGE)`: one HTML
// file that plays the show in a browser, offline: the compiled web player and the package
// (base64) inside it, nothing loaded from elsewhere. With --player-only the page carries no
// package and asks the user for a .show file.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "file_io.h"
#include "file_layer.h"
#include "package_file.h"
#include "text/display_text.h"

#ifndef SLIDESHOW_WEB_PLAYER
#define SLIDESHOW_WEB_PLAYER "slideshow-web.js"
#endif

namespace slideshow {

int runExportHtml(int argc, char** argv);

namespace {

namespace fs = std::filesystem;

constexpr std::string_view pageTitleWithoutPackage = "SlideShow";

// The title as the player shows it (UTF-8, or else Windows-1252), escaped for HTML text.
std::string htmlTitle(std::string_view title) {
    const std::string utf8 = displayTextUtf8(title);
    std::string escaped;
    for (const char c : utf8) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default:
            // Control characters have no place in a title.
            escaped += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
        }
    }
    return escaped;
}

void appendBase64(std::string& out, const std::vector<std::uint8_t>& bytes) {
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    if (i < bytes.size()) {
        const unsigned v = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0);
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
}

// The player inside a <script> element: a "</script" or "<!--" in it would end or change the
// element, so their "<" is written as the JavaScript escape "\x3C" (the player has them only
// in strings, if at all).
std::string scriptSafe(std::string_view code) {
    std::string out;
    out.reserve(code.size());
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '<' && i + 1 < code.size() && (code[i + 1] == '/' || code[i + 1] == '!')) {
            out += "\\x3C";
        } else {
            out += code[i];
        }
    }
    return out;
}

}  // namespace

int runExportHtml(int argc, char** argv) {
    const char* output = nullptr;
    const char* player = nullptr;
    const char* packagePath = nullptr;
    bool playerOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 || std::strcmp(argv[i], "--web-player") == 0) {
            if (i + 1 >= argc) return usageError("export-html: an option needs a value");
            (std::strcmp(argv[i], "-o") == 0 ? output : player) = argv[i + 1];
            ++i;
        } else if (std::strcmp(argv[i], "--player-only") == 0) {
            playerOnly = true;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            return usageError("export-html: unknown option");
        } else if (packagePath) {
            return usageError("export-html takes one PACKAGE");
        } else {
            packagePath = argv[i];
        }
    }
    if (!output) return usageError("export-html needs -o OUT");
    if (playerOnly == (packagePath != nullptr)) {
        return usageError("export-html needs a PACKAGE or --player-only, not both");
    }

    std::unique_ptr<PackageFile> package;
    if (packagePath) {
        package = loadPackageFile(packagePath);
        if (!package->package) return fail(package->error);
    }
    const fs::path playerPath = pathFromText(player ? player : SLIDESHOW_WEB_PLAYER);
    const FileRead playerBytes = readFile(playerPath);
    if (!playerBytes.error.empty()) {
        return fail(player ? playerBytes.error
                           : playerBytes.error + " (run build-web.sh or give --web-player FILE)");
    }
    if (playerBytes.bytes.empty()) return fail(pathText(playerPath) + ": the web player is empty");
    const fs::path outputPath = pathFromText(output);
    if ((packagePath && isSameFile(outputPath, pathFromText(packagePath))) ||
        isSameFile(outputPath, playerPath)) {
        return fail(std::string("-o ") + output + " is one of the inputs; nothing was written");
    }

    std::string page =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "script-src 'unsafe-inline' data: 'wasm-unsafe-eval'; style-src 'unsafe-inline'; "
        "img-src data: blob:; media-src data: blob:; connect-src data:\">\n<title>";
    page += htmlTitle(package ? package->package->header().title() : pageTitleWithoutPackage);
    page += "</title>\n</head>\n<body>\n";
    page += "<script>\n";
    page += scriptSafe(
        {reinterpret_cast<const char*>(playerBytes.bytes.data()), playerBytes.bytes.size()});
    page += "\n</script>\n";
    // After the player, so that it compiles while the browser reads the package.
    if (package) {
        page += "<script type=\"application/octet-stream\" id=\"slideshow-package\">";
        appendBase64(page, package->bytes);
        page += "</script>\n";
    }
    page += "</body>\n</html>\n";

    const std::string error = writeFileReplacing(
        outputPath, {reinterpret_cast<const std::uint8_t*>(page.data()), page.size()});
    if (!error.empty()) return fail(error);
    return 0;
}

}  // namespace slideshow
