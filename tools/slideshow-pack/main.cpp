// slideshow-pack: builds, lists, checks and extracts show packages.

#include <cstdio>
#include <cstring>

#include "commands.h"
#include "embed.h"

namespace slideshow { int runExportHtml(int argc, char** argv); }

namespace slideshow {

namespace {

constexpr const char* usageText =
    "usage: slideshow-pack create -o OUT [--title TEXT] [--size WxH] [--delay SECONDS]\n"
    "                             [--sync|--no-sync] INPUT...\n"
    "       slideshow-pack list PACKAGE\n"
    "       slideshow-pack extract PACKAGE DIR\n"
    "       slideshow-pack check PACKAGE\n"
    "       slideshow-pack embed -o OUT [--player PLAYER] PACKAGE\n"
    "       slideshow-pack export-html -o OUT [--web-player FILE] PACKAGE|--player-only\n"
    "\n"
    "create   builds a package from JPEG files and folders of them (their .jpg and .jpeg\n"
    "         files in name order). NAME.txt beside NAME.jpg is its caption, NAME.mp3,\n"
    "         NAME.mp2 or NAME.mp1 its sound clip. Defaults: --title SlideShow,\n"
    "         --size 800x600, --delay 1 (seconds, in steps of 0.1), --sync.\n"
    "list     prints the header and one line per slide.\n"
    "extract  writes every picture, caption and clip into DIR.\n"
    "check    checks the package and every slide in it; exit status 0 when all is well.\n"
    "embed    makes a player that carries the package.\n"
    "export-html  writes one web page that plays the package in a browser, offline;\n"
    "         --player-only: a page that asks for a package file.\n";

}  // namespace

int usageError(const char* problem) {
    if (problem) {
        std::fprintf(stderr, "slideshow-pack: %s\n", problem);
    }
    std::fputs(usageText, stderr);
    return exitUsage;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "slideshow-pack: %s\n", message.c_str());
    return exitFailure;
}

}  // namespace slideshow

int main(int argc, char** argv) {
    using namespace slideshow;
    if (argc < 2) {
        return usageError(nullptr);
    }
    const char* command = argv[1];
    if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0) {
        std::fputs(usageText, stdout);
        return 0;
    }
    struct Subcommand {
        const char* name;
        int (*run)(int, char**);
    };
    constexpr Subcommand subcommands[] = {
        {"create", runCreate}, {"list", runList},   {"extract", runExtract},
        {"check", runCheck},   {"embed", runEmbed},
        {"export-html", runExportHtml},
    };
    for (const Subcommand& subcommand : subcommands) {
        if (std::strcmp(command, subcommand.name) == 0) {
            return subcommand.run(argc - 1, argv + 1);
        }
    }
    std::fprintf(stderr, "slideshow-pack: unknown command '%s'\n", command);
    return usageError(nullptr);
}
