#pragma once
// The Windows backend of the platform interface: USER32, GDI32, COMCTL32 and WINMM called
// directly, one main window with its child controls, resources from the program's module.

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/win32/win32_caption_tip.h"
#include "backends/win32/win32_dpi.h"
#include "backends/win32/win32_full_screen.h"
#include "backends/win32/win32_cross_fade.h"
#include "platform/platform.h"

namespace slideshow::win32 {

class Win32Platform final : public Platform {
public:
    explicit Win32Platform(HINSTANCE instance);
    ~Win32Platform() override;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    void initCommonControls() override;
    void registerMainWindowClass(const MainWindowClass& windowClass) override;
    bool createMainWindow(std::string_view className, std::string_view title, int x, int y,
                          int width, int height) override;

    std::optional<std::span<const std::uint8_t>> findResource(std::string_view type,
                                                              int id) override;
    CarriedPackage findCarriedPackage() override;
    FileOpenResult openFile(std::string_view path, FileBytesPtr& file) override;
    FileOpenResult openWholeFile(std::string_view path, FileBytesPtr& file) override;
    FileOpenResult listFolder(std::string_view path, FolderListing& entries) override;
    ImagePtr loadBitmap(int id) override;
    IconPtr loadIcon(int id) override;

    void setWindowTitle(std::string_view title) override;
    void showWindow() override;
    void setFocus() override;
    void moveWindow(int x, int y, int width, int height, bool repaint) override;
    ClientSize clientSize() override;
    SystemMetrics systemMetrics() override;
    double deviceScale() override { return scale_.factor(); }
    bool setFullScreen(bool on) override;
    void setClassBackground(Color color) override;
    void invalidateAndUpdate() override;
    const Icon* windowIcon(IconSize size) override;
    void setWindowIcon(IconSize size, const Icon* icon) override;

    void createControl(const ControlDescription& description) override;
    void setControlText(int id, std::string_view text) override;
    ImagePtr setControlImage(int id, ImagePtr image) override;
    const Image* controlImage(int id) override;
    void showControl(int id, bool visible) override;
    void moveControl(int id, int x, int y, int width, int height, bool repaint) override;

    ImagePtr createBitmap(const BitmapHeader& header, std::span<const BitmapColor> colorTable,
                          const std::uint8_t* bits) override;

    void beginCrossFade(int durationMs) override;
    void finishCrossFade() override;

    void setTimer(int id, int periodMs) override;
    void killTimer(int id) override;
    void postCommand(int commandId, std::intptr_t param) override;
    void sendCommand(int commandId, std::intptr_t param) override;
    void postQuit(int exitCode) override;
    int runMessageLoop() override;
    // The Windows player fits pictures on a thread of the core's.
    bool setIdleWork(IdleWork*) override { return false; }

    int runModalDialog(const DialogTemplate& dialog, DialogProcedure& procedure) override;
    bool askYesNo(std::string_view text, std::string_view caption) override;
    void reportFailure(std::string_view text, std::string_view caption) override;

    void noteWithoutSound(std::string_view text) override;
    WaveOpenResult openWaveDevice(const WaveFormat& format, WaveCallback& callback,
                                  std::unique_ptr<WaveDevice>& device) override;

    // The main window's messages, from the window procedure of its class.
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Control {
        HWND window = nullptr;
        ControlKind kind = ControlKind::Static;
        unsigned style = 0;  // ControlStyle flags
        ImagePtr shownImage;  // owned while the control shows it
    };

    Control* control(int id);
    void showTitle();
    // Moves the main window so that its client area is width x height logical pixels.
    void moveScaledWindow(int x, int y, int width, int height, bool repaint);

    HINSTANCE instance_;
    HWND mainWindow_ = nullptr;
    WindowProcedure* procedure_ = nullptr;
    std::map<int, Control> controls_;
    std::string title_;   // the title the logic set (package text)
    std::string notice_;  // shown after the title for a few seconds; empty when none
    // The icons set on the window, to answer which one it shows.
    std::vector<std::pair<HICON, const Icon*>> windowIcons_;
    DpiScale scale_;  // of the monitor the main window is on
    SystemMetrics metrics_;  // as last reported, in logical pixels
    POINT monitorOrigin_{};  // the layout places the window relative to its monitor
    FullScreenWindow fullScreen_;
    CaptionTip captionTip_;  // the caption's whole text
    std::unique_ptr<CrossFade> fade_;  // the cross-fade running now, if any
};

}  // namespace slideshow::win32
