/*
 * Puts the start in order: the command line becomes text first, then QApplication, the platform
 * and the show follow, and the show's exit code is returned.
 */
#include "platform/qt/qt_player_main.h"

#include <QApplication>
#include <QTimer>

#include "app/slide_show_app.h"
#include "platform/qt/qt_platform.h"
#include "show/package_selection.h"

namespace slideshow {

int runQtPlayer(int argc, char** argv, const std::function<void(QtPlatform&)>& started) {
    const std::string commandLine = commandLineText(argc, argv);
    static char programName[] = "slideshow";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : programName, nullptr};
    QApplication application(qtArgc, qtArgv);
    QtPlatform platform;
    // The zero delay defers the call until an event loop runs.
    if (started) QTimer::singleShot(0, [&] { started(platform); });
    return runSlideShow(platform, commandLine);
}

}  // namespace slideshow
