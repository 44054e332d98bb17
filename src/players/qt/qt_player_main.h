#pragma once
// The Linux player's start: the Qt application, the platform, then the program itself.

#include <functional>

namespace slideshow {

class QtPlatform;

// Runs the player with the command line of argv; returns the exit code. Qt is given no
// arguments of the user's, so a package path is never taken for a Qt option. started, when
// given, runs once the event loop is about to begin (the end-to-end tests drive the
// program from there).
int runQtPlayer(int argc, char** argv, const std::function<void(QtPlatform&)>& started = {});

}  // namespace slideshow
