// `slideshow-pack export-site -o DIR [--web-player FILE] PACKAGE`: a folder for any static web
// host: index.html (a small page), the web player beside it and the package as it is. The
// page reads the package with HTTP Range requests, only the parts the show needs.

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "commands.h"
#include "file_io.h"
#include "file_layer.h"
#include "package_file.h"
#include "web_page.h"

namespace slideshow {

int runExportSite(int argc, char** argv);

namespace {

namespace fs = std::filesystem;

constexpr const char* playerFileName = "slideshow-web.js";
constexpr const char* pageFileName = "index.html";

// A view into text, not a copy: the string has to outlive the write that uses it. The temporary
// page passed at the end of runExportSite does, since a temporary lives until its full expression
// ends.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Both addresses in the page are bare file names, so the browser looks for the player and the
// package beside the page, wherever the folder is hosted.
std::string sitePage(std::string_view title, const std::string& packageName) {
    std::string page = pageHead(title, "'self' data: 'wasm-unsafe-eval'", "'self' data:");
    page += "<script type=\"application/json\" id=\"slideshow-site\" data-package=\"" +
            htmlTitle(packageName) + "\"></script>\n";
    page += std::string("<script src=\"") + playerFileName + "\"></script>\n";
    page += "</body>\n</html>\n";
    return page;
}

}  // namespace

// Both inputs are loaded whole before the folder is made, so a bad package or a player that can't
// be loaded leaves no new folder behind.
int runExportSite(int argc, char** argv) {
    const char* output = nullptr;
    const char* player = nullptr;
    const char* packagePath = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 || std::strcmp(argv[i], "--web-player") == 0) {
            if (i + 1 >= argc) return usageError("export-site: an option needs a value");
            (std::strcmp(argv[i], "-o") == 0 ? output : player) = argv[i + 1];
            ++i;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            return usageError("export-site: unknown option");
        } else if (packagePath) {
            return usageError("export-site takes one PACKAGE");
        } else {
            packagePath = argv[i];
        }
    }
    if (!output) return usageError("export-site needs -o DIR");
    if (!packagePath) return usageError("export-site needs a PACKAGE");

    const auto loaded = loadPackageFile(packagePath);
    if (!loaded->package) return fail(loaded->error);
    const WebPlayer web = loadWebPlayer(player, "export-site");
    if (!web.error.empty()) return fail(web.error);

    const fs::path folder = pathFromText(output);
    const fs::path package = pathFromText(packagePath);
    const std::string packageName = pathText(package.filename());
    // The package is stored under its own name, so one called index.html would be overwritten by
    // the page written later.
    if (packageName == pageFileName || packageName == playerFileName) {
        return fail(std::string("the package may not be called ") + packageName +
                    ": the site has a file of that name");
    }
    std::error_code code;
    if (fs::exists(folder, code) && !fs::is_directory(folder, code)) {
        return fail(std::string(output) + " is not a folder");
    }
    // A folder that is already there is no error here, so exporting again into the same folder
    // works.
    fs::create_directories(folder, code);
    if (code) return fail("cannot make " + std::string(output) + ": " + code.message());
    // Compares files, not path text, so an input reached by another spelling or a link is found
    // too. In a new folder neither name exists yet and the checks let it pass.
    if (isSameFile(folder / pageFileName, package) ||
        isSameFile(folder / playerFileName, package) ||
        isSameFile(folder / pageFileName, web.path) ||
        isSameFile(folder / playerFileName, web.path)) {
        return fail(std::string("-o ") + output +
                    " would replace one of the inputs; nothing was written");
    }

    // The package first and the page last: a page is there only with what it plays.
    if (!isSameFile(folder / package.filename(), package)) {
        // Reached only when the package is not already the file of that name in the folder;
        // exporting into the package's own folder leaves it as it is.
        const std::string error = writeFileReplacing(folder / package.filename(), loaded->bytes);
        if (!error.empty()) return fail(error);
    }
    std::string error = writeFileReplacing(folder / playerFileName, web.bytes);
    if (!error.empty()) return fail(error);
    // When an earlier write fails, the function has returned before this line, so no new page is
    // put in place for files that did not arrive.
    error = writeFileReplacing(folder / pageFileName,
                               bytesOf(sitePage(loaded->package->header().title(), packageName)));
    if (!error.empty()) return fail(error);
    return 0;
}

}  // namespace slideshow
