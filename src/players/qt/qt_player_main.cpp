#include "players/qt/qt_player_main.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include <QApplication>
#include <QTimer>

#include "app/slide_show_app.h"
#include "backends/qt/qt_platform.h"
#include "show/package_selection.h"

namespace slideshow {

namespace {

constexpr std::string_view usage =
    "Usage: slideshow [PACKAGE | FOLDER]\n"
    "Plays the show package PACKAGE, or the pictures of FOLDER, or the show the program\n"
    "carries when none is named.\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

int runQtPlayer(int argc, char** argv, const std::function<void(QtPlatform&)>& started) {
    // These two are answered without a window; a package named so is given as ./--help.
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::puts("slideshow " SLIDESHOW_VERSION);
        return 0;
    }
    const std::string commandLine = commandLineText(argc, argv);
    static char programName[] = "slideshow";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : programName, nullptr};
    // The package is read, and its first picture fitted on the show's worker thread, while
    // Qt connects to the display: the platform and the program are made first, and go first.
    std::optional<QApplication> application;
    QtPlatform platform;
    SlideShowApp app(platform);
    app.preparePackage(commandLine);
    application.emplace(qtArgc, qtArgv);
    if (started) QTimer::singleShot(0, [&] { started(platform); });
    if (!app.initInstance(commandLine)) return 1;
    return platform.runMessageLoop();
}

}  // namespace slideshow
