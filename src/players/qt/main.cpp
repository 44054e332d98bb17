// The Linux slide-show player: plays the show it carries, or the package file named on its
// command line.

#include "players/qt/qt_player_main.h"

int main(int argc, char** argv) { return slideshow::runQtPlayer(argc, argv); }
