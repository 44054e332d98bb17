#pragma once
// The application shell: start-up (package, main window, child controls, first slide, timer),
// the main window's event handling and the request to quit.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "show/lazy_package.h"
#include "show/package_selection.h"
#include "show/show.h"

namespace slideshow {

class SlideShowApp final : public WindowProcedure {
public:
    explicit SlideShowApp(Platform& platform);
    // Lets the show's player play the PCM of another source instead of decoding clips.
    SlideShowApp(Platform& platform, std::unique_ptr<PcmSource> source);
    SlideShowApp(const SlideShowApp&) = delete;
    SlideShowApp& operator=(const SlideShowApp&) = delete;

    // Makes the main window, takes the package named by commandLine (UTF-8; the one the
    // executable carries, else the built-in one, when it is empty), shows slide 0 and starts
    // the timer. Returns false when the window can't be made or the package can't be opened
    // or is refused: the platform has then reported why, and no window is shown.
    bool initInstance(std::string_view commandLine);
    // May come first, before the platform's window system is set up: chooses the package
    // named by commandLine and has the show start fitting its first slide's picture, so that
    // the decoding overlaps that set-up. initInstance then takes this package (and reports a
    // failure to open it); it must be given the same commandLine.
    void preparePackage(std::string_view commandLine);
    // The same for a package read in pieces (a web page's), named by name in messages: "NAME
    // is empty", "NAME is not a show package", "NAME is damaged: ...". The source must
    // outlive the application.
    bool initFromSource(PackageSource& source, std::string_view name);

    WindowResult windowProc(const WindowEvent& event) override { return mainWindowProc(event); }
    WindowResult mainWindowProc(const WindowEvent& event);
    // Stops the timer and posts the quit message, once.
    void requestQuit();

    Show& show() { return theShow; }

private:
    bool makeMainWindow();
    // Controls, the show's first slide, the title, the window and the timer.
    template <typename Init> void startShow(Init initShow);
    void loadImages();
    void createControls();
    void giveControlsImages();
    std::optional<SelectedPackage> choosePackage(std::string_view commandLine, std::string& failure);
    // A folder named on the command line: its pictures, in create's order and defaults.
    std::optional<SelectedPackage> chooseFolder(std::string_view path, std::string& failure);
    void onCommand(std::uintptr_t command, std::intptr_t param);
    void onKey(std::uintptr_t key);
    void togglePlayStop();
    void switchFullScreen(bool on);
    void timerStep();

    Platform& platform;
    std::optional<SelectedPackage> package;  // outlives the show, which points into it
    bool packagePrepared = false;            // preparePackage ran
    std::string packageFailure;              // why preparePackage found no package
    Show theShow;

    IconPtr firstIcon;   // icon 106, also the class icon
    IconPtr secondIcon;  // icon 115
    // Bitmaps 107 and 108 take turns on the play/stop button: the one not shown is kept here.
    const Image* playingLook = nullptr;  // bitmap 107: the show plays
    const Image* stoppedLook = nullptr;  // bitmap 108: the show is stopped
    ImagePtr sparePlayStopImage;
    ImagePtr playingImage;
    ImagePtr previousImage;
    ImagePtr nextImage;
    ImagePtr settingsImage;
    ImagePtr placeholderImage;

    bool hasFocus = true;  // unless the show plays without it, the countdown needs the focus
    int iconTickCount = 0;
    bool quitPosted = false;
};

// The whole program above the platform: start-up, then the message loop. Returns the exit
// code: 0 when the window was closed, 1 when start-up failed.
int runSlideShow(Platform& platform, std::string_view commandLine);

}  // namespace slideshow
