#pragma once
// A platform for tests: a simulated clock that drives the timers and the wave device, recorded
// window and control state, scripted clicks and dialog input. Everything happens on the test's
// thread; the wave device calls its callback from inside advance() as a sound thread would.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace slideshow::fake {

class FakeImage final : public Image {
public:
    FakeImage(int width, int height, int resourceId) : w(width), h(height), resourceId(resourceId) {}
    int width() const override { return w; }
    int height() const override { return h; }

    int w;
    int h;
    int resourceId;                      // the bitmap resource it was loaded from; 0 if made
    BitmapHeader header;                 // as given to createBitmap
    std::vector<BitmapColor> colorTable; // as given to createBitmap
    std::uint8_t firstPixel[4] = {};     // the first 4 bytes of the bits given to createBitmap
    std::uint64_t colourHash = 0;        // of the colours of every pixel, for 32-bit bits
};

class FakeIcon final : public Icon {
public:
    explicit FakeIcon(int id) : id(id) {}
    int id;
};

struct FakeControl {
    ControlDescription description;
    std::string className;
    std::string text;
    ImagePtr image;
    bool visible = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class FakePlatform;

// What the wave device was asked to do, in order.
enum class WaveCall { Open, Prepare, Write, Reset, Unprepare, Close };

class FakeWaveDevice final : public WaveDevice {
public:
    FakeWaveDevice(FakePlatform& platform, const WaveFormat& format, WaveCallback& callback);
    ~FakeWaveDevice() override;

    void prepare(WaveHeader& header) override;
    void write(WaveHeader& header) override;
    void reset() override;
    void unprepare(WaveHeader& header) override;
    void close() override;

    // The time the first queued header has played out, if any is queued.
    std::optional<std::int64_t> nextCompletion() const;
    // Returns the first queued header through the callback.
    void completeFirst();

    struct Queued {
        WaveHeader* header;
        std::int64_t endMicros;
    };
    FakePlatform& platform;
    WaveFormat format;
    WaveCallback& callback;
    std::deque<Queued> queue;
    bool open = true;
};

class FakeDialog final : public DialogWindow {
public:
    FakeDialog(FakePlatform& platform, const DialogTemplate& dialogTemplate,
               DialogProcedure& procedure);

    void setItemText(int id, std::string_view text) override;
    std::string itemText(int id, int maxChars) override;
    void setChecked(int id, bool checked) override;
    bool isChecked(int id) override;
    void setTrackbarRangeMin(int id, int minimum, bool redraw) override;
    void setTrackbarRangeMax(int id, int maximum, bool redraw) override;
    void setTrackbarLineSize(int id, int lineSize) override;
    void setTrackbarPosition(int id, int position, bool redraw) override;
    int trackbarPosition(int id) override;
    ImagePtr setItemImage(int id, ImagePtr image) override;
    const Image* itemImage(int id) override;
    void endDialog(int result) override;

    // Scripted input, as a user would give it.
    void type(int id, std::string_view text);       // replaces an edit's text
    void click(int id);                             // check box, radio button or push button
    void dragTrackbar(int id, int position);        // moves it and lets go
    void pressOk() { command(dialogOk); }
    void pressCancel() { command(dialogCancel); }
    void command(int id);

    struct Item {
        ControlDescription description;
        int group = 0;  // controls from one Group style to the next form a group
        std::string text;
        bool checked = false;
        int rangeMin = 0;
        int rangeMax = 100;
        int lineSize = 1;
        int position = 0;
        ImagePtr image;
    };
    Item* item(int id);

    FakePlatform& platform;
    DialogProcedure& procedure;
    std::map<int, Item> items;
    bool ended = false;
    int result = 0;
};

class FakePlatform final : public Platform {
public:
    FakePlatform();
    ~FakePlatform() override;

    // --- Platform ---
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
    ClientSize clientSize() override;
    SystemMetrics systemMetrics() override { return metrics; }
    double deviceScale() override { return scale; }
    bool setFullScreen(bool on) override;
    void setClassBackground(Color color) override;
    void invalidateAndUpdate() override { ++repaints; }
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
    void beginCrossFade(int durationMs) override { crossFades.push_back(durationMs); }
    void finishCrossFade() override { ++finishedFades; }
    void setTimer(int id, int periodMs) override;
    void killTimer(int id) override;
    void postCommand(int commandId, std::intptr_t param) override;
    void sendCommand(int commandId, std::intptr_t param) override;
    void postQuit(int exitCode) override;
    int runMessageLoop() override;
    bool setIdleWork(IdleWork* work) override {
        idleWork = work;
        return true;
    }
    int runModalDialog(const DialogTemplate& dialog, DialogProcedure& procedure) override;
    bool askYesNo(std::string_view text, std::string_view caption) override;
    void reportFailure(std::string_view text, std::string_view caption) override;
    void noteWithoutSound(std::string_view text) override { soundNotices.emplace_back(text); }
    WaveOpenResult openWaveDevice(const WaveFormat& format, WaveCallback& callback,
                                  std::unique_ptr<WaveDevice>& device) override;

    // --- Driving the simulation ---
    // Runs the clock forward: timer ticks and wave buffer returns in time order, each
    // followed by the posted events it caused.
    void advance(int milliseconds);
    // Delivers every posted event, including those posted while delivering.
    void pump();
    // A plain click on a child control: the focus moves to it, then its command arrives.
    void click(int id);
    // The main window's events from outside.
    WindowResult deliver(const WindowEvent& event);
    void deactivate();  // another application takes the focus
    void activate();    // the user comes back to the main window
    void requestClose();  // the close box
    // A key press: the main window gets it whichever of its controls has the focus.
    WindowResult pressKey(std::uintptr_t code);

    // --- Configuration ---
    SystemMetrics metrics{19, 3, 3, 1024, 768};
    double scale = 1.0;  // device pixels per logical pixel
    bool failWindowCreation = false;
    std::map<std::pair<std::string, int>, std::vector<std::uint8_t>> resources;
    // Files by path; a path that is in neither map names nothing.
    std::map<std::string, std::vector<std::uint8_t>> files;
    std::map<std::string, FileOpenResult> fileFailures;
    // Folders by path, with their entries; openFile of such a path gives IsFolder.
    std::map<std::string, FolderListing> folders;
    // The package the executable carries: its state, and its bytes when Found.
    CarriedPackage::State carriedState = CarriedPackage::State::None;
    FileOpenResult carriedOpenResult = FileOpenResult::Opened;
    std::uint64_t carriedExtraBytes = 0;
    std::vector<std::uint8_t> carriedBytes;
    std::string executablePath = "/opt/show/slideshow";
    std::map<int, std::pair<int, int>> bitmapSizes;  // resource id -> width, height
    std::deque<WaveOpenResult> openResults;  // answers to the next opens; Opened when empty
    std::deque<bool> yesNoAnswers;           // answers to the next questions; No when empty
    // Runs while the dialog is open, after InitDialog; the dialog is cancelled afterwards if
    // the script did not end it.
    std::function<void(FakeDialog&)> dialogScript;
    // Called by runMessageLoop each turn (after posted events); the loop ends on quit.
    std::function<void()> loopScript;

    // --- Recorded state ---
    enum class Focus { None, MainWindow, Control, Dialog, Elsewhere };
    WindowProcedure* procedure = nullptr;
    std::string registeredClass;
    const Icon* classIcon = nullptr;
    bool windowCreated = false;
    bool windowVisible = false;
    bool windowDestroyed = false;
    std::string title;
    int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
    // In full screen the window covers the screen without a frame; the geometry it had
    // before comes back when it leaves.
    bool fullScreenWindow = false;
    int windowMoves = 0;
    int savedX = 0, savedY = 0, savedWidth = 0, savedHeight = 0;
    std::optional<Color> background;  // none: the class's white
    int repaints = 0;
    const Icon* largeIcon = nullptr;
    const Icon* smallIcon = nullptr;
    std::vector<int> iconChanges;  // icon id set as the large icon, in order
    Focus focus = Focus::None;
    std::map<int, FakeControl> controls;
    std::vector<int> creationOrder;
    // What the window showed at showWindow: the picture control's place.
    std::optional<FakeControl> pictureAtShow;
    std::map<int, int> timers;  // id -> period in ms
    std::vector<int> crossFades;  // the length of every cross-fade begun, in order
    int finishedFades = 0;        // calls to finishCrossFade
    std::map<int, std::int64_t> timerDue;
    std::int64_t nowMicros = 0;
    int quitPosts = 0;
    std::optional<int> quitCode;
    int bitmapsCreated = 0;
    int dialogsRun = 0;
    // The work given to setIdleWork; pump runs it once no posted event waits, unless
    // idleWorkPaused (a test's way of pressing keys faster than the work keeps up).
    IdleWork* idleWork = nullptr;
    bool idleWorkPaused = false;
    // Runs the idle work until nothing more waits.
    void runIdleWork();
    bool dialogOpen = false;  // the main window is disabled and can't take the focus
    std::vector<std::pair<std::string, std::string>> questions;
    std::vector<std::string> soundNotices;  // each noteWithoutSound
    std::vector<std::pair<std::string, std::string>> failures;  // text, caption
    std::vector<WaveFormat> openedFormats;
    std::vector<WaveCall> waveCalls;
    FakeWaveDevice* device = nullptr;  // the open device, if any
    int doubleWrites = 0;              // writes of a header the device still held
    int closesWithQueue = 0;           // closes while headers were still queued
    std::vector<std::uint32_t> writtenLengths;

private:
    std::mutex postedMutex;
    std::deque<WindowEvent> posted;
};

}  // namespace slideshow::fake
