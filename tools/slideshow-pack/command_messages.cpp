// The usage text and the error printers that every command shares.

#include <cstdio>
#include <string>

#include "commands.h"

namespace slideshow {

namespace {

// Adjacent literals join into one string that goes out through fputs, so a percent sign in it
// would print as it stands. The defaults quoted here are plain text and follow nothing: quality
// 90, 512 MiB of memory and fitting to --size when --picture-size is missing are set in
// CreateOptions, so a change there has to be repeated here by hand.
constexpr const char* usageText =
    "usage: slideshow-pack create -o OUT [--title TEXT] [--size WxH] [--delay SECONDS]\n"
    "                             [--sync|--no-sync] [--picture-size WxH] [--quality Q]\n"
    "                             [--keep-pictures] [--sort name|time] [--recursive]\n"
    "                             [--skip-bad] [--strict] [--quiet] [--force]\n"
    "                             [--memory MIB]\n"
    "                             [--placement stretch|fit|centre] [--background #rrggbb]\n"
    "                             [--transition none|fade[:SECONDS]]\n"
    "                             [--play-without-focus|--pause-without-focus]\n"
    "                             [--times FILE] [--options FILE] INPUT...\n"
    "       slideshow-pack set [-o OUT] [SETTINGS] [--times FILE] [--clear-times]\n"
    "                          [--remove] PACKAGE\n"
    "       slideshow-pack list PACKAGE\n"
    "       slideshow-pack extract [--force] PACKAGE DIR\n"
    "       slideshow-pack check [--strict] [--quiet] [--memory MIB] PACKAGE\n"
    "       slideshow-pack embed -o OUT [--player PLAYER] [--force] PACKAGE\n"
    "       slideshow-pack export-html -o OUT [--web-player FILE] [--force]\n"
    "                                  PACKAGE|--player-only\n"
    "       slideshow-pack export-site -o DIR [--web-player FILE] PACKAGE\n"
    "\n"
    "create   builds a package from JPEG files and folders of them (their .jpg and .jpeg\n"
    "         files in natural order, hidden files left out). NAME.txt beside NAME.jpg is its\n"
    "         caption (UTF-8), NAME.mp3, NAME.mp2 or NAME.mp1 its sound clip, in any case.\n"
    "         Pictures larger than --picture-size (default: --size) are turned upright and\n"
    "         fitted; --keep-pictures stores them as they are. Defaults: --title SlideShow,\n"
    "         --size 800x600, --delay 1 (seconds, in steps of 0.1), --sync, --quality 90.\n"
    "         --memory: MiB for pictures being decoded at once (default 512).\n"
    "         The show's settings default to --placement fit, --background #000000,\n"
    "         --transition fade:0.5, --play-without-focus; --times FILE gives slides their\n"
    "         own times, one line \"NAME SECONDS\" each.\n"
    "set      changes the show's settings of a package in place (or into -o OUT); SETTINGS\n"
    "         are create's; --remove takes the settings block out.\n"
    "list     prints the header, the show's settings and one line per slide.\n"
    "extract  writes every picture, caption and clip into DIR, with create-options.txt and\n"
    "         slide-times.txt for create --options; existing files stay unless --force.\n"
    "check    checks the package and every slide in it; exit status 0 when all is well.\n"
    "embed    makes a player that carries the package.\n"
    "export-html  writes one web page that plays the package in a browser, offline;\n"
    "         --player-only: a page that asks for a package file.\n"
    "export-site  writes a folder for a static web host: index.html, the web player and\n"
    "         the package, which the page reads in parts (HTTP Range requests).\n"
    "An existing output keeps its permissions; a read-only one is replaced only with --force.\n";

}  // namespace

// The problem goes out before the long usage text, then the status comes back so that a caller can
// end with "return usageError(...)". For example, "embed needs -o OUT" prints that line, then the
// usage, and gives 2.
int usageError(const char* problem) {
    // A null problem prints the usage alone; handing null to %s would be undefined.
    if (problem) {
        std::fprintf(stderr, "slideshow-pack: %s\n", problem);
    }
    printUsage(stderr);
    return exitUsage;
}

// The caller picks the stream. fputs adds no line break of its own, so the text has to end with
// one.
void printUsage(std::FILE* stream) { std::fputs(usageText, stream); }

// For failures where the usage text would not help, including a bad value for a known option: the
// status is 1, not the 2 of usageError.
int fail(const std::string& message) {
    // The message is an argument and not the format, so percent signs in file names print
    // unchanged. The line break is added here, so messages come without one.
    std::fprintf(stderr, "slideshow-pack: %s\n", message.c_str());
    return exitFailure;
}

}  // namespace slideshow

