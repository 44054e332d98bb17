// `slideshow-pack export-html -o OUT [--web-player FILE] (--player-only | PACKAGE)`: one HTML
// file that plays the show in a browser, offline: the compiled web player and the package
// inside it, nothing loaded from elsewhere. The package goes in base64 pieces, each in an
// element of its own, so that no text in the page comes near a browser's string limits, and
// the player reads the pieces it needs as the browser reads the page. With --player-only the
// page carries no package and asks the user for a .show file.

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <span>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "file_io.h"
#include "file_layer.h"
#include "package_file.h"
#include "web_page.h"

namespace slideshow {

int runExportHtml(int argc, char** argv);

namespace {

constexpr std::string_view pageTitleWithoutPackage = "SlideShow";
// Bytes of package in one piece: a multiple of 3, so that each piece's base64 stands alone,
// and 1 MiB of text.
constexpr std::size_t pieceBytes = 3 * 256 * 1024;
// Above this a page is better a site: a browser holds the whole page, about 2.7 times the
// package, once it has read it.
constexpr std::size_t largePageBytes = std::size_t{512} << 20;

void appendBase64(std::string& out, std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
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

}  // namespace

int runExportHtml(int argc, char** argv) {
    const char* output = nullptr;
    const char* player = nullptr;
    const char* packagePath = nullptr;
    bool playerOnly = false, force = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--force") == 0) {
            force = true;
        } else if (std::strcmp(argv[i], "-o") == 0 || std::strcmp(argv[i], "--web-player") == 0) {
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

    const std::filesystem::path outputPath = pathFromText(output);
    if (std::string error = checkOutputPlace(outputPath, 0, force); !error.empty()) {
        return fail(error + "; nothing was written");
    }
    std::unique_ptr<PackageFile> package;
    if (packagePath) {
        package = loadPackageFile(packagePath);
        if (!package->package) return fail(package->error);
    }
    const WebPlayer web = loadWebPlayer(player, "export-html");
    if (!web.error.empty()) return fail(web.error);
    if ((packagePath && isSameFile(outputPath, pathFromText(packagePath))) ||
        isSameFile(outputPath, web.path)) {
        return fail(std::string("-o ") + output + " is one of the inputs; nothing was written");
    }

    std::string page =
        pageHead(package ? package->package->header().title() : pageTitleWithoutPackage,
                 "'unsafe-inline' data: 'wasm-unsafe-eval'", "data:");
    // The package's size and piece size come first, for the player to read as it starts.
    const std::span<const std::uint8_t> bytes =
        package ? std::span<const std::uint8_t>(package->bytes) : std::span<const std::uint8_t>();
    const std::size_t pieces = (bytes.size() + pieceBytes - 1) / pieceBytes;
    if (package) {
        page.reserve(page.size() + web.bytes.size() + bytes.size() / 3 * 4 + pieces * 80 + 4096);
        page += "<script type=\"application/octet-stream\" id=\"slideshow-package\" data-size=\"" +
                std::to_string(bytes.size()) + "\" data-piece-size=\"" +
                std::to_string(pieceBytes) + "\"></script>\n";
    }
    page += "<script>\n";
    page += scriptSafe({reinterpret_cast<const char*>(web.bytes.data()), web.bytes.size()});
    page += "\n</script>\n";
    // After the player, so that it starts while the browser still reads the package; an
    // empty element after the last piece says that the last one is whole.
    for (std::size_t i = 0; package && i <= pieces; ++i) {
        page += "<script type=\"application/octet-stream\" id=\"slideshow-piece-" +
                std::to_string(i) + "\">";
        if (i < pieces) {
            const std::size_t at = i * pieceBytes;
            appendBase64(page, bytes.subspan(at).first(std::min(pieceBytes, bytes.size() - at)));
        }
        page += "</script>\n";
    }
    page += "</body>\n</html>\n";

    if (bytes.size() > largePageBytes) {
        std::fprintf(stderr,
                     "%s: note: the browser holds the whole page, about %zu MB, once it has read "
                     "it; export-site makes a site that reads only what the show plays\n",
                     output, bytes.size() / 1024 / 1024 * 27 / 10);
    }
    const std::string error = writeFileReplacing(
        outputPath, {reinterpret_cast<const std::uint8_t*>(page.data()), page.size()}, force);
    if (!error.empty()) return fail(error);
    return 0;
}

}  // namespace slideshow
