#pragma once
// The platform interface in a browser page, compiled with Emscripten: the main window is a
// <div> of absolutely placed controls, dialogs and the message box are modal <dialog>s, the
// sound goes to Web Audio. The page's side is web_library.js.
//
// A browser never blocks on an event, but the program's loops do (the message loop, a modal
// dialog, a question): the program runs under Asyncify and sleeps in
// slideshow_js_wait_event until the page has something for it. While it sleeps the page only
// queues events; it never calls into the program.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"

struct WebEvent;

namespace slideshow {

class WebDialogWindow;

class WebPlatform final : public Platform {
public:
    // The page's package comes through a WebPackageSource; the platform has no files.
    WebPlatform() = default;
    ~WebPlatform() override;
    // Plays the files the user chose or dropped as the folder named folder (the page's file
    // numbers in the order of names): openFile and listFolder then read them.
    void playFiles(std::string folder, std::vector<std::string> names) {
        filesFolder_ = std::move(folder);
        fileNames_ = std::move(names);
    }
    // Called with a WebSaveKind when the page asks to save the show it plays.
    void onSave(std::function<void(int kind)> save) { save_ = std::move(save); }

    void initCommonControls() override {}
    void registerMainWindowClass(const MainWindowClass& windowClass) override;
    bool createMainWindow(std::string_view className, std::string_view title, int x, int y,
                          int width, int height) override;

    std::optional<std::span<const std::uint8_t>> findResource(std::string_view type,
                                                              int id) override;
    CarriedPackage findCarriedPackage() override;
    FileOpenResult openFile(std::string_view path, FileBytesPtr& file) override;
    FileOpenResult listFolder(std::string_view path, FolderListing& entries) override;
    ImagePtr loadBitmap(int id) override;
    IconPtr loadIcon(int id) override;

    void setWindowTitle(std::string_view title) override;
    void showWindow() override;
    void setFocus() override;
    void moveWindow(int x, int y, int width, int height, bool repaint) override;
    ClientSize clientSize() override { return client_; }
    SystemMetrics systemMetrics() override;
    double deviceScale() override;
    bool setFullScreen(bool on) override;
    void setClassBackground(Color color) override;
    void invalidateAndUpdate() override {}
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
    // Run between the page's events: the web build has no threads.
    bool setIdleWork(IdleWork* work) override {
        idleWork_ = work;
        return true;
    }

    int runModalDialog(const DialogTemplate& dialog, DialogProcedure& procedure) override;
    bool askYesNo(std::string_view text, std::string_view caption) override;
    void reportFailure(std::string_view text, std::string_view caption) override;

    WaveOpenResult openWaveDevice(const WaveFormat& format, WaveCallback& callback,
                                  std::unique_ptr<WaveDevice>& device) override;

private:
    struct Posted {
        bool quit = false;
        int commandId = 0;
        std::intptr_t param = 0;
        int exitCode = 0;
    };

    // Delivers one posted command, or else one event of the page (waiting for it).
    void deliverNext();
    void dispatch(const WebEvent& event);
    void deliver(WindowMessage message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    void loseFocus();
    // Full screen: the window takes the page's whole size.
    void coverPage();
    // Delivers events until the open message box is answered; the answer.
    bool waitForAnswer();

    std::string filesFolder_;             // empty: no files were chosen
    std::vector<std::string> fileNames_;  // by the page's file number
    std::string className_;
    WindowProcedure* procedure_ = nullptr;
    bool windowMade_ = false;
    ClientSize client_;
    bool fullScreen_ = false;  // as the show last asked
    const Icon* largeIcon_ = nullptr;
    const Icon* smallIcon_ = nullptr;
    std::map<int, ImagePtr> controlImages_;  // what each image control shows
    std::deque<Posted> posted_;
    std::optional<int> exitCode_;
    bool focused_ = false;
    int modalDepth_ = 0;                 // open dialogs and questions
    WebDialogWindow* dialog_ = nullptr;  // the dialog the page's dialog events are for
    std::optional<bool> answer_;         // the open question's answer, once given
    IdleWork* idleWork_ = nullptr;
    bool idleWorkWaits_ = false;  // a step said more waits
    std::function<void(int)> save_;
};

}  // namespace slideshow
