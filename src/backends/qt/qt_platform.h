#pragma once
// The platform interface on Qt 6 Widgets, with sound through SDL2's audio device.
// A QApplication must exist for as long as the platform does.

#include <array>
#include <memory>
#include <string>

#include <QObject>
#include <QRect>
#include <QPointer>

#include "platform/platform.h"
#include "backends/qt/control_set.h"
#include "backends/qt/cross_fade.h"
#include "backends/qt/main_window.h"

namespace slideshow {

class QtPlatform final : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;

    // The main window, once made; for the end-to-end tests that look at it.
    MainWindow* mainWindow() const { return window_.get(); }

    void initCommonControls() override {}
    void registerMainWindowClass(const MainWindowClass& windowClass) override;
    bool createMainWindow(std::string_view className, std::string_view title, int x, int y,
                          int width, int height) override;

    std::optional<std::span<const std::uint8_t>> findResource(std::string_view type, int id) override;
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
    double deviceScale() override;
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
    // The cross-fade running now, if any; for the end-to-end tests.
    const CrossFade* crossFade() const { return fade_.data(); }

    void setTimer(int id, int periodMs) override;
    void killTimer(int id) override;
    void postCommand(int commandId, std::intptr_t param) override;
    void sendCommand(int commandId, std::intptr_t param) override;
    void postQuit(int exitCode) override;
    int runMessageLoop() override;
    // The Linux player fits pictures on a thread of the core's.
    bool setIdleWork(IdleWork*) override { return false; }

    int runModalDialog(const DialogTemplate& dialog, DialogProcedure& procedure) override;
    bool askYesNo(std::string_view text, std::string_view caption) override;
    void reportFailure(std::string_view text, std::string_view caption) override;

    void noteWithoutSound(std::string_view text) override;
    WaveOpenResult openWaveDevice(const WaveFormat& format, WaveCallback& callback,
                                  std::unique_ptr<WaveDevice>& device) override;

private:
    class EventSink;

    std::string className_;
    WindowProcedure* procedure_ = nullptr;
    const Icon* classIcon_ = nullptr;
    const Icon* largeIcon_ = nullptr;
    const Icon* smallIcon_ = nullptr;
    std::unique_ptr<MainWindow> window_;
    bool activatedOnce_ = false;  // the start-up activation has been asked for
    // The window's geometry before full screen, and the last place the layout asked for.
    QRect savedGeometry_;
    bool restoring_ = false;
    bool screenWatched_ = false;
    std::array<int, 4> lastMove_{};
    std::unique_ptr<ControlSet> controls_;
    QPointer<CrossFade> fade_;  // owned by the main window; deletes itself when done
    std::unique_ptr<EventSink> sink_;  // receives posted commands and the quit request
};

}  // namespace slideshow
