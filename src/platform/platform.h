#pragma once
// Everything the player's logic asks of the window system, graphics, resources and the sound
// device, in our own names. One backend per platform implements Platform (Win32, Qt with
// SDL audio, and the test fake); the logic above it is written once.
//
// Threads: every operation is called on the GUI thread, except postCommand, which may be
// called from any thread. Events reach the logic one at a time on the GUI thread: the main
// window's through the WindowProcedure given to registerMainWindowClass, a dialog's through
// the DialogProcedure given to runModalDialog.
//
// The program has one main window. Its child controls are made with createControl and
// addressed by their ids afterwards.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/bitmap_header.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/file_bytes.h"
#include "platform/icon.h"
#include "platform/idle_work.h"
#include "platform/image.h"
#include "platform/wave_device.h"
#include "platform/window_events.h"

namespace slideshow {

// The system sizes the layout works with, in pixels.
struct SystemMetrics {
    int captionHeight = 0;      // SM_CYCAPTION: the title bar
    int dialogFrameWidth = 0;   // SM_CXDLGFRAME: the fixed frame, each side
    int dialogFrameHeight = 0;  // SM_CYDLGFRAME: the fixed frame, top and bottom
    int screenWidth = 0;        // SM_CXSCREEN
    int screenHeight = 0;       // SM_CYSCREEN
    // SPI_GETWORKAREA: the screen less the taskbar and docks, where a window is seen whole.
    // A width or height of 0 means the whole screen.
    int workAreaX = 0;
    int workAreaY = 0;
    int workAreaWidth = 0;
    int workAreaHeight = 0;
};

struct ClientSize {
    int width = 0;
    int height = 0;
};

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// One entry of a bitmap's colour table, field for field RGBQUAD.
struct BitmapColor {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
};

// The main window's class: registered once, before the window is made.
struct MainWindowClass {
    std::string_view className;           // "Vornik CompanySlideShow"
    const Icon* largeIcon = nullptr;      // not owned; the shell keeps it for the whole run
    WindowProcedure* procedure = nullptr; // receives every event of the main window
    // Also part of the class: double clicks reported, the arrow cursor, the white background
    // until setClassBackground, no menu, no small icon.
};

class Platform {
public:
    virtual ~Platform() = default;

    // --- Start-up -------------------------------------------------------------------------

    // Prepares the common controls (the dialog's trackbars). Nothing to do on most backends.
    virtual void initCommonControls() = 0;
    virtual void registerMainWindowClass(const MainWindowClass& windowClass) = 0;
    // Makes the main window, hidden, at x, y with the outer size width x height: a title bar
    // with a system menu and a minimise box, a fixed frame that the user can't resize, no
    // maximise box. Returns false when it can't be made.
    virtual bool createMainWindow(std::string_view className, std::string_view title, int x,
                                  int y, int width, int height) = 0;

    // --- Resources ------------------------------------------------------------------------

    // The bytes of the program's resource of the given custom type and id (the built-in
    // package's are in show/package_resource.h); no value when there is none. The bytes stay
    // valid and unchanged for the whole run.
    virtual std::optional<std::span<const std::uint8_t>> findResource(std::string_view type,
                                                                      int id) = 0;
    // The package the program's own executable carries, appended to it by slideshow-pack.
    // Asked once, before the built-in package.
    virtual CarriedPackage findCarriedPackage() = 0;
    // Opens the package file at path (UTF-8) read-only. On Opened, file holds its bytes:
    // all of them, or only the head when its size word does not match its length (it is no
    // package then, and reading it whole would cost its length for nothing).
    virtual FileOpenResult openFile(std::string_view path, FileBytesPtr& file) = 0;
    // Opens any file at path (UTF-8) read-only, whole: a folder's pictures, captions, clips.
    virtual FileOpenResult openWholeFile(std::string_view path, FileBytesPtr& file) {
        return openFile(path, file);
    }
    // Lists the folder at path (UTF-8), without "." and "..", in no particular order. On
    // Opened, entries holds them; NotFound when there is no such folder.
    virtual FileOpenResult listFolder(std::string_view path, FolderListing& entries) = 0;
    // Bitmap and icon resources by id; null when missing.
    virtual ImagePtr loadBitmap(int id) = 0;
    virtual IconPtr loadIcon(int id) = 0;

    // --- Main window ----------------------------------------------------------------------

    virtual void setWindowTitle(std::string_view title) = 0;
    // Shows the window normally (it may have been hidden until now).
    virtual void showWindow() = 0;
    // Gives the main window the keyboard focus. When the focus moves to or from the main
    // window (here, to a clicked child button, to a dialog, to another application), the
    // backend delivers SetFocus or KillFocus. While a modal dialog is open the main window is
    // disabled: the call then leaves the focus in the dialog and delivers nothing.
    virtual void setFocus() = 0;
    // Moves and sizes the window (outer size, title bar and frame included).
    virtual void moveWindow(int x, int y, int width, int height, bool repaint) = 0;
    virtual ClientSize clientSize() = 0;
    virtual SystemMetrics systemMetrics() = 0;
    // Device pixels per logical pixel on the main window's screen (2 on a screen at 200 %).
    // Positions and sizes stay logical; a picture scaled to the slide area is made at device
    // size and shown 1:1 by a picture control of the logical size.
    virtual double deviceScale() { return 1.0; }
    // Full screen on: no frame or title bar, the window covers the monitor it is on (the
    // metrics' screen). Off: the window comes back as it was. False when the backend can't.
    virtual bool setFullScreen(bool on) {
        (void)on;
        return false;
    }
    // Replaces the background the main window is painted with where no control covers it.
    virtual void setClassBackground(Color color) = 0;
    // Invalidates the whole client area with background erase and repaints it at once.
    virtual void invalidateAndUpdate() = 0;
    // The icon last set for the size; null before any was set (the class icon is not
    // reported). The icons are not owned by the window.
    virtual const Icon* windowIcon(IconSize size) = 0;
    virtual void setWindowIcon(IconSize size, const Icon* icon) = 0;

    // --- Child controls of the main window ------------------------------------------------

    // Makes a child control of the main window (positions in client pixels). Controls are
    // made in the order the shell calls this; each is addressed by description.id afterwards.
    virtual void createControl(const ControlDescription& description) = 0;
    virtual void setControlText(int id, std::string_view text) = 0;
    // Gives a bitmap static or bitmap button a new image (null: none) and hands back the one
    // it showed before, which the caller now owns. The control owns what it shows.
    virtual ImagePtr setControlImage(int id, ImagePtr image) = 0;
    // The image the control shows now, or null.
    virtual const Image* controlImage(int id) = 0;
    virtual void showControl(int id, bool visible) = 0;
    virtual void moveControl(int id, int x, int y, int width, int height, bool repaint) = 0;

    // --- Graphics -------------------------------------------------------------------------

    // Makes a screen bitmap from a device-independent description, as CreateDIBitmap with
    // CBM_INIT and DIB_RGB_COLORS. The forms in use:
    //  - biBitCount 32, no colour table: 4 bytes per pixel (blue, green, red, unused);
    //  - biBitCount 8, colorTable of biClrUsed entries: one index byte per pixel.
    // Rows are padded to a multiple of 4 bytes; a negative biHeight stores them top-down,
    // a positive one bottom-up. The bits are only read during the call. Null on failure.
    virtual ImagePtr createBitmap(const BitmapHeader& header,
                                  std::span<const BitmapColor> colorTable,
                                  const std::uint8_t* bits) = 0;

    // The next change of the slide area (the picture control's image and place) is drawn as
    // a cross-fade: the area as it looks now fades into how it looks after the change, over
    // durationMs, at the display's frame rate. Only the drawing takes that time: the change
    // itself, and everything that reads the controls, happens at once. A fade still running
    // is ended first.
    virtual void beginCrossFade(int durationMs) = 0;
    // Ends a running cross-fade at once, showing the slide area as it is now; nothing when
    // no fade runs.
    virtual void finishCrossFade() = 0;

    // --- Timer, commands and the message loop ---------------------------------------------

    // Starts (or restarts) a timer of the main window: a Timer event with wParam id every
    // periodMs milliseconds.
    virtual void setTimer(int id, int periodMs) = 0;
    virtual void killTimer(int id) = 0;
    // Thread-safe: queues a Command event (wParam commandId, lParam param) for the main
    // window. Posted events are delivered in the order they were posted.
    virtual void postCommand(int commandId, std::intptr_t param) = 0;
    // Delivers a Command event to the main window's procedure at once and returns after it.
    virtual void sendCommand(int commandId, std::intptr_t param) = 0;
    // Makes runMessageLoop return exitCode once the events before it are handled.
    virtual void postQuit(int exitCode) = 0;
    // Delivers events until postQuit; returns its exit code.
    virtual int runMessageLoop() = 0;

    // --- Dialogs --------------------------------------------------------------------------

    // Runs the dialog modally, owned by the main window: makes it from the template (bitmap
    // statics load their imageId), delivers InitDialog and then its events to procedure,
    // and returns the result given to endDialog. While it is open the main window is
    // disabled and has lost the focus (KillFocus), but its events (timer ticks, posted
    // commands) are still delivered.
    virtual int runModalDialog(const DialogTemplate& dialog, DialogProcedure& procedure) = 0;
    // A message box owned by the main window with the buttons Yes and No and no icon;
    // true when the user answers Yes.
    virtual bool askYesNo(std::string_view text, std::string_view caption) = 0;
    // Tells the user why the program can't start (text is UTF-8, one line): a message box
    // with the caption, an error icon and an OK button where there is a desktop to show it;
    // a line on standard error on Linux. Returns once the user has seen it.
    virtual void reportFailure(std::string_view text, std::string_view caption) = 0;

    // --- Work between events --------------------------------------------------------------

    // Asks the platform to run work's steps on the GUI thread whenever no event is waiting,
    // until a step says nothing more waits, and again after every later event (null: no
    // work). Returns false where the platform does not run such work: the caller then runs
    // it on a thread of its own.
    virtual bool setIdleWork(IdleWork* work) = 0;

    // --- Sound ----------------------------------------------------------------------------

    // Tells the user, without stopping the show, that no clip can be heard: text is UTF-8,
    // one line. A line on standard error on Linux; on Windows the window's title bar shows it
    // for a few seconds. The player says it once a run.
    virtual void noteWithoutSound(std::string_view text) { static_cast<void>(text); }
    // Opens the wave output device in format. On Opened, device holds the open device,
    // which returns its headers through callback until it is closed.
    virtual WaveOpenResult openWaveDevice(const WaveFormat& format, WaveCallback& callback,
                                          std::unique_ptr<WaveDevice>& device) = 0;
};

}  // namespace slideshow
