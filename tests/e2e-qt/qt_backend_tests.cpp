// Tests of the Qt backend's own pieces, in process on the offscreen platform: bitmaps from
// device-independent data, the trackbar's direction, Windows-style radio groups, the dialog's
// keys, the main window's focus and events around the modal dialog, and the SDL wave device
// on the disk driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "backends/qt/control_set.h"
#include "backends/qt/control_widgets.h"
#include "backends/qt/dialog_window.h"
#include "backends/qt/qt_image.h"
#include "support/test_files.h"
#include "backends/qt/qt_platform.h"
#include "backends/qt/qt_text.h"
#include "backends/qt/sdl_wave_device.h"

namespace slideshow {
namespace {

QRgb pixelOf(const ImagePtr& image, int x, int y) {
    return qtImageOf(image.get())->pixel(x, y) & 0xFFFFFF;
}

TEST(QtBitmap, ThirtyTwoBitRowsFollowTheSignOfTheHeight) {
    // Two rows of one pixel each, blue-green-red-unused.
    const std::uint8_t bits[] = {0x01, 0x02, 0x03, 0, 0x0A, 0x0B, 0x0C, 0};
    BitmapHeader header;
    header.biWidth = 1;
    header.biBitCount = 32;
    header.biHeight = -2;  // top-down
    ImagePtr topDown = imageFromDib(header, {}, bits);
    ASSERT_TRUE(topDown);
    EXPECT_EQ(topDown->width(), 1);
    EXPECT_EQ(topDown->height(), 2);
    EXPECT_EQ(pixelOf(topDown, 0, 0), 0x030201u);
    EXPECT_EQ(pixelOf(topDown, 0, 1), 0x0C0B0Au);
    header.biHeight = 2;  // bottom-up
    ImagePtr bottomUp = imageFromDib(header, {}, bits);
    ASSERT_TRUE(bottomUp);
    EXPECT_EQ(pixelOf(bottomUp, 0, 0), 0x0C0B0Au);
}

TEST(QtBitmap, EightBitIndicesUseTheColourTableAndPaddedRows) {
    // 3 x 2, rows padded to 4 bytes, bottom-up; index 5 lies past the two-entry table.
    const std::uint8_t bits[] = {1, 0, 5, 0xEE, 0, 1, 1, 0xEE};
    const std::array<BitmapColor, 2> table = {BitmapColor{0x10, 0x20, 0x30, 0},
                                              BitmapColor{0x40, 0x50, 0x60, 0}};
    BitmapHeader header;
    header.biWidth = 3;
    header.biHeight = 2;
    header.biBitCount = 8;
    header.biClrUsed = 2;
    ImagePtr image = imageFromDib(header, table, bits);
    ASSERT_TRUE(image);
    EXPECT_EQ(pixelOf(image, 0, 0), 0x302010u);  // top row is the second one stored
    EXPECT_EQ(pixelOf(image, 1, 0), 0x605040u);
    EXPECT_EQ(pixelOf(image, 0, 1), 0x605040u);
    EXPECT_EQ(pixelOf(image, 2, 1), 0x000000u);
}

TEST(QtBitmap, UnsupportedDescriptionsGiveNoBitmap) {
    const std::uint8_t bits[64] = {};
    BitmapHeader header;
    header.biWidth = 2;
    header.biHeight = 2;
    header.biBitCount = 24;
    EXPECT_FALSE(imageFromDib(header, {}, bits));
    header.biBitCount = 32;
    header.biWidth = 0;
    EXPECT_FALSE(imageFromDib(header, {}, bits));
    header.biWidth = 2;
    header.biCompression = 1;  // run-length coded
    EXPECT_FALSE(imageFromDib(header, {}, bits));
    header.biCompression = bitmapCompressionRgb;
    EXPECT_FALSE(imageFromDib(header, {}, nullptr));
}

TEST(QtText, PackageTextsAreUtf8OrElseWindows1252) {
    struct Case {
        const char* bytes;
        const char* utf8;
    };
    const Case cases[] = {
        {"Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"Pr\xC3\xBC" "fung \xE2\x9C\x93 \xF0\x9F\x8E\x89", "Pr\xC3\xBC" "fung \xE2\x9C\x93 \xF0\x9F\x8E\x89"},
        {"Caf\xE9", "Caf\xC3\xA9"},  // written on Windows
        {"\x93quoted\x94 \x80 5", "\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC 5"},
        {"\x81\x9F\xA0\xFF", "\xC2\x81\xC5\xB8\xC2\xA0\xC3\xBF"},
        {"\xC0\xAF over-long", "\xC3\x80\xC2\xAF over-long"},
        {"\xED\xA0\x80 surrogate", "\xC3\xAD\xC2\xA0\xE2\x82\xAC surrogate"},
        {"cut \xE2\x9C", "cut \xC3\xA2\xC5\x93"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(toQString(c.bytes), QString::fromUtf8(c.utf8)) << c.bytes;
    EXPECT_EQ(toOneLineQString("one\r\ntwo\nthree\rfour"), QString("one two three four"));
}

TEST(QtTrackbar, ZeroIsAtTheTopAndUpMovesTowardIt) {
    QWidget parent;
    Trackbar trackbar(&parent, {});
    trackbar.setRange(0, 255);
    trackbar.setSingleStep(100);
    trackbar.setValue(150);
    auto press = [&](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&trackbar, &event);
    };
    press(Qt::Key_Up);
    EXPECT_EQ(trackbar.value(), 50);
    press(Qt::Key_Up);
    EXPECT_EQ(trackbar.value(), 0);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(trackbar.value(), 255);
    EXPECT_TRUE(trackbar.invertedAppearance());  // the minimum is drawn at the top
}

TEST(QtControls, AnEndEllipsisCaptionKeepsItsStartAndShowsOneLine) {
    QWidget parent;
    parent.resize(300, 40);
    ControlSet controls(&parent, [](int) {}, [](int) {});
    using namespace ControlStyle;
    auto* label = qobject_cast<QLabel*>(controls.create(
        {6, ControlKind::Static, "STATIC", "", 0, Visible | AlignRight | EndEllipsis}, QRect(0, 0, 120, 18), nullptr));
    ASSERT_NE(label, nullptr);
    controls.setText(6, "two\nlines");
    EXPECT_EQ(label->text(), "two lines");
    EXPECT_EQ(label->toolTip(), "two lines");
    // Two long texts with the same start and different ends look the same: the start is what
    // shows. Without the cut, right-aligned text would show its end.
    const QString start = "The beginning of a long caption ";
    controls.setText(6, (start + QString(40, 'W')).toStdString());
    const QImage endsInW = label->grab().toImage();
    controls.setText(6, (start + QString(40, 'i')).toStdString());
    EXPECT_EQ(label->grab().toImage(), endsInW);
    EXPECT_EQ(label->toolTip(), start + QString(40, 'i'));
    // A short text stays at the right: the left half is blank.
    controls.setText(6, "short");
    const QImage shortText = label->grab().toImage();
    controls.setText(6, "");
    EXPECT_EQ(shortText.copy(0, 0, 60, 18), label->grab().toImage().copy(0, 0, 60, 18));
    EXPECT_NE(shortText, label->grab().toImage());
}

TEST(QtControls, RadioGroupsRunFromOneGroupStyleToTheNext) {
    using namespace ControlStyle;
    QWidget parent;
    std::vector<int> commands;
    ControlSet controls(&parent, [&](int id) { commands.push_back(id); }, [](int) {});
    const ControlDescription descriptions[] = {
        {noControlId, ControlKind::Static, "STATIC", "Size", 0, Visible | Group},
        {10, ControlKind::RadioButton, "BUTTON", "a", 0, Visible | Auto},
        {11, ControlKind::RadioButton, "BUTTON", "b", 0, Visible | Auto},
        {noControlId, ControlKind::Static, "STATIC", "Place", 0, Visible | Group},
        {20, ControlKind::RadioButton, "BUTTON", "c", 0, Visible | Auto},
        {21, ControlKind::RadioButton, "BUTTON", "d", 0, Visible | Auto},
    };
    for (const ControlDescription& description : descriptions) {
        controls.create(description, QRect(0, 0, 50, 10), nullptr);
    }
    controls.setChecked(10, true);
    controls.setChecked(20, true);
    controls.setChecked(11, true);  // set by the program: the others keep their state
    EXPECT_TRUE(controls.isChecked(10));
    EXPECT_TRUE(controls.isChecked(11));

    static_cast<QRadioButton*>(controls.widget(10))->click();
    EXPECT_TRUE(controls.isChecked(10));
    EXPECT_FALSE(controls.isChecked(11));
    EXPECT_TRUE(controls.isChecked(20));  // another group
    static_cast<QRadioButton*>(controls.widget(21))->click();
    EXPECT_FALSE(controls.isChecked(20));
    EXPECT_TRUE(controls.isChecked(21));
    EXPECT_TRUE(controls.isChecked(10));
    EXPECT_EQ(commands, (std::vector<int>{10, 21}));
}

// Records the events it gets and ends the dialog on OK or Cancel with the command id.
class RecordingProcedure final : public DialogProcedure {
public:
    std::vector<DialogEvent> events;
    int key = 0;
    int dialogProc(DialogWindow& dialog, const DialogEvent& event) override {
        events.push_back(event);
        if (event.message == DialogMessage::InitDialog) {
            auto* window = dynamic_cast<QtDialogWindow*>(&dialog);
            QTimer::singleShot(50, [window, this] {
                if (key == 0) {  // the close box
                    window->close();
                    return;
                }
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(window->focusWidget() ? window->focusWidget() : window, &press);
            });
        }
        if (event.message == DialogMessage::Command && (event.wParam == 1 || event.wParam == 2)) {
            dialog.endDialog(100 + static_cast<int>(event.wParam));
        }
        return 0;
    }
};

TEST(QtDialog, EnterPressesOkAndEscapeAndTheCloseBoxCancelThroughTheProcedure) {
    using namespace ControlStyle;
    const ControlDescription controls[] = {
        {1, ControlKind::PushButton, "BUTTON", "OK", 0, Visible | DefaultButton | TabStop, 10, 10, 50, 14},
        {5, ControlKind::Edit, "EDIT", "", 0, Visible | Border | TabStop, 10, 30, 50, 14},
    };
    const DialogTemplate dialog{1, "Test", 100, 60, "MS Sans Serif", 8, controls};
    // Key 0 stands for the close box.
    for (auto [key, result] : {std::pair{int(Qt::Key_Return), 101},
                               std::pair{int(Qt::Key_Escape), 102}, std::pair{0, 102}}) {
        RecordingProcedure procedure;
        procedure.key = key;
        QtDialogWindow window(nullptr, dialog, procedure, [](int) { return ImagePtr(); });
        EXPECT_EQ(window.run(), result) << key;
        ASSERT_EQ(procedure.events.size(), 2u) << key;
        EXPECT_EQ(procedure.events[0].message, DialogMessage::InitDialog);
        EXPECT_EQ(procedure.events[1].message, DialogMessage::Command);
        EXPECT_EQ(procedure.events[1].wParam, static_cast<std::uintptr_t>(result - 100));
    }
}

// Processes events until the condition holds or ten seconds have passed.
template <typename Condition>
bool processEventsUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Records the main window's events.
class RecordingWindow final : public WindowProcedure {
public:
    std::vector<WindowEvent> events;
    WindowResult windowProc(const WindowEvent& event) override {
        events.push_back(event);
        return WindowResult::DefaultProcessing;
    }
    int count(WindowMessage message, std::uintptr_t wParam = 0) const {
        int n = 0;
        for (const WindowEvent& event : events) {
            if (event.message == message && (message != WindowMessage::Command || event.wParam == wParam)) ++n;
        }
        return n;
    }
    WindowMessage last() const { return events.empty() ? WindowMessage::Other : events.back().message; }
};

// A main window with one bitmap button (id 3), shown and focused.
struct FocusedMainWindow {
    RecordingWindow procedure;
    QtPlatform platform;
    FocusedMainWindow() {
        platform.registerMainWindowClass({"test class", nullptr, &procedure});
        EXPECT_TRUE(platform.createMainWindow("test class", "Focus", 10, 10, 200, 150));
        using namespace ControlStyle;
        platform.createControl({3, ControlKind::PushButton, "BUTTON", "", 0, Visible | Bitmap, 0, 0, 20, 18});
        platform.showWindow();
        platform.setFocus();
        EXPECT_TRUE(processEventsUntil([&] { return procedure.last() == WindowMessage::SetFocus; }));
    }
    // A click as the window system delivers it, which moves the focus as a real one does.
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
};

TEST(QtMainWindow, AClickedButtonLeavesTheFocusAndTheKeysWithTheMainWindow) {
    FocusedMainWindow main;
    EXPECT_EQ(main.platform.windowIcon(IconSize::Large), nullptr);  // none until one is set
    EXPECT_EQ(main.platform.windowIcon(IconSize::Small), nullptr);

    main.procedure.events.clear();
    main.click(main.platform.mainWindow()->childAt(10, 9));
    ASSERT_TRUE(processEventsUntil([&] { return main.procedure.count(WindowMessage::Command, 3) == 1; }));
    EXPECT_EQ(main.procedure.count(WindowMessage::KillFocus), 0);
    // Keys go to the window procedure by their codes, not to the button (Space would press it).
    const std::pair<Qt::Key, std::uintptr_t> keys[] = {
        {Qt::Key_Space, KeyCode::Space}, {Qt::Key_Enter, KeyCode::Return}, {Qt::Key_PageUp, KeyCode::PageUp},
        {Qt::Key_S, KeyCode::letter('S')}, {Qt::Key_F5, 0}};
    for (const auto& [key, code] : keys) {
        main.procedure.events.clear();
        QTest::keyClick(main.platform.mainWindow()->windowHandle(), key);
        ASSERT_TRUE(processEventsUntil([&] { return main.procedure.last() == WindowMessage::KeyDown; }));
        EXPECT_EQ(main.procedure.events.back().wParam, code) << key;
        EXPECT_EQ(main.procedure.count(WindowMessage::Command, 3), 0) << key;
    }

    // Another top-level window taking the front, then the main window taking it back.
    QWidget other;
    other.setGeometry(300, 300, 50, 50);
    other.show();
    other.activateWindow();
    main.procedure.events.clear();
    EXPECT_TRUE(processEventsUntil([&] { return main.procedure.last() == WindowMessage::KillFocus; }));
    main.platform.setFocus();
    EXPECT_TRUE(processEventsUntil([&] { return main.procedure.last() == WindowMessage::SetFocus; }));
}

// While open, takes the focus back for the main window and posts it a command; ends the
// dialog when the command has arrived.
class FocusTakingProcedure final : public DialogProcedure {
public:
    FocusTakingProcedure(QtPlatform& platform, RecordingWindow& main) : platform_(platform), main_(main) {}
    std::vector<WindowEvent> mainEventsWhileOpen;
    int dialogProc(DialogWindow& dialog, const DialogEvent& event) override {
        if (event.message != DialogMessage::InitDialog) return 0;
        // Each step waits for its condition, not for a fixed time, so that a busy machine only
        // makes the test slower; the deadline ends the dialog and lets the checks tell why.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        QObject::connect(&poll_, &QTimer::timeout, [this, &dialog, deadline] {
            const auto now = std::chrono::steady_clock::now();
            if (!acted_) {
                // Once the dialog has taken the focus from the main window.
                if (main_.count(WindowMessage::KillFocus) == 0 && now < deadline) return;
                acted_ = true;
                actedAt_ = now;
                mark_ = main_.events.size();
                platform_.setFocus();
                platform_.postCommand(9, 42);
                platform_.setTimer(1, 10);
                return;
            }
            // The command and a tick delivered, and time for a wrongly taken focus to arrive.
            if (!(seenSinceMark(WindowMessage::Command, 9) && seenSinceMark(WindowMessage::Timer, 1) &&
                  now - actedAt_ >= std::chrono::milliseconds(300)) &&
                now < deadline) {
                return;
            }
            poll_.stop();
            mainEventsWhileOpen.assign(main_.events.begin() + static_cast<std::ptrdiff_t>(mark_),
                                       main_.events.end());
            platform_.killTimer(1);
            dialog.endDialog(1);
            // The system ends a dialog when its procedure returns; here a command does.
            QApplication::postEvent(QApplication::activeModalWidget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        poll_.start(10);
        return 0;
    }

private:
    bool seenSinceMark(WindowMessage message, std::uintptr_t wParam) const {
        return std::any_of(main_.events.begin() + static_cast<std::ptrdiff_t>(mark_), main_.events.end(),
                           [&](const WindowEvent& e) { return e.message == message && e.wParam == wParam; });
    }

    QtPlatform& platform_;
    RecordingWindow& main_;
    QTimer poll_;
    bool acted_ = false;
    std::chrono::steady_clock::time_point actedAt_;
    std::size_t mark_ = 0;
};

TEST(QtMainWindow, WhileTheDialogIsOpenItKeepsItsEventsButNotTheFocus) {
    FocusedMainWindow main;
    main.procedure.events.clear();
    static const ControlDescription controls[] = {
        {1, ControlKind::PushButton, "BUTTON", "OK", 0,
         ControlStyle::Visible | ControlStyle::DefaultButton | ControlStyle::TabStop, 10, 10, 50, 14},
    };
    const DialogTemplate dialog{1, "Test", 100, 60, "MS Sans Serif", 8, controls};
    FocusTakingProcedure procedure(main.platform, main.procedure);
    EXPECT_EQ(main.platform.runModalDialog(dialog, procedure), 1);

    EXPECT_GE(main.procedure.count(WindowMessage::KillFocus), 1);  // the dialog took the focus
    int commands = 0, ticks = 0;
    for (const WindowEvent& event : procedure.mainEventsWhileOpen) {
        EXPECT_NE(event.message, WindowMessage::SetFocus);
        if (event.message == WindowMessage::Command && event.wParam == 9 && event.lParam == 42) ++commands;
        if (event.message == WindowMessage::Timer && event.wParam == 1) ++ticks;
    }
    EXPECT_EQ(commands, 1);
    EXPECT_GE(ticks, 1);

    // Closed, the dialog gives the focus back.
    main.procedure.events.clear();
    main.platform.setFocus();
    EXPECT_TRUE(processEventsUntil([&] { return main.procedure.last() == WindowMessage::SetFocus; }));
}

// Collects the returned headers; the audio thread calls it.
class Returns final : public WaveCallback {
public:
    void waveBufferDone(WaveHeader* header) override {
        std::lock_guard lock(mutex);
        headers.push_back(header);
        changed.notify_all();
    }
    bool waitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return headers.size() >= count; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<WaveHeader*> headers;
};

// 16-bit stereo at 44.1 kHz.
constexpr WaveFormat stereo44k{1, 2, 44100, 176400, 4, 16, 0};

// Sends the output of the next SDL device opened to a file of that name in the work folder,
// through SDL's disk driver, which plays at the pace of real time.
std::filesystem::path diskAudioFile(const char* name) {
    const std::filesystem::path file = std::filesystem::path(WORK_DIR) / name;
    std::filesystem::create_directories(file.parent_path());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    return file;
}

TEST(SdlWave, HeadersPlayInOrderAndResetReturnsTheQueuedOnes) {
    const std::filesystem::path file = diskAudioFile("wave_device.raw");
    const WaveFormat format = stereo44k;
    Returns returns;
    std::unique_ptr<WaveDevice> device;
    ASSERT_EQ(SdlWaveDevice::open(format, returns, device), WaveOpenResult::Opened);

    std::vector<std::vector<std::uint8_t>> blocks;
    for (std::uint8_t fill : {0x11, 0x22, 0x33}) blocks.emplace_back(6000, fill);
    std::vector<WaveHeader> headers(5);
    for (int i = 0; i < 3; ++i) {
        headers[i] = {blocks[i].data(), static_cast<std::uint32_t>(blocks[i].size())};
        device->write(headers[i]);
    }
    ASSERT_TRUE(returns.waitFor(3));
    EXPECT_EQ(returns.headers, (std::vector<WaveHeader*>{&headers[0], &headers[1], &headers[2]}));

    // Ten seconds of sound each: reset hands both back at once.
    std::vector<std::uint8_t> longBlock(1764000, 0x44);
    for (int i = 3; i < 5; ++i) {
        headers[i] = {longBlock.data(), static_cast<std::uint32_t>(longBlock.size())};
        device->write(headers[i]);
    }
    device->reset();
    {
        std::lock_guard lock(returns.mutex);
        ASSERT_EQ(returns.headers.size(), 5u);
        EXPECT_EQ(returns.headers[3], &headers[3]);
        EXPECT_EQ(returns.headers[4], &headers[4]);
    }
    device->close();
    device.reset();

    // The disk file holds the three short blocks whole and in order. Periods of silence may
    // fall between them (a loaded machine can run the device between two writes), and the
    // start of a long block may have played before the reset; nothing else may be there.
    std::vector<std::uint8_t> sound = test::readFile(file);
    std::erase(sound, std::uint8_t{0});
    std::vector<std::uint8_t> expected;
    for (const auto& block : blocks) expected.insert(expected.end(), block.begin(), block.end());
    ASSERT_GE(sound.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), sound.begin()));
    EXPECT_TRUE(std::all_of(sound.begin() + static_cast<std::ptrdiff_t>(expected.size()), sound.end(),
                            [](std::uint8_t b) { return b == 0x44; }));
}

// The device's first period carries the first header's samples, though the header comes a
// moment after the open (as a clip's first buffer comes after its decoding): no period of
// silence goes before it.
TEST(SdlWave, TheFirstHeaderPlaysFromTheFirstPeriod) {
    const std::filesystem::path file = diskAudioFile("wave_first.raw");
    const WaveFormat format = stereo44k;
    Returns returns;
    std::unique_ptr<WaveDevice> device;
    ASSERT_EQ(SdlWaveDevice::open(format, returns, device), WaveOpenResult::Opened);
    // The time a decoder takes for a first buffer, in which the device's thread runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    std::vector<std::uint8_t> block(8000, 0x66);
    WaveHeader header{block.data(), static_cast<std::uint32_t>(block.size())};
    device->write(header);
    ASSERT_TRUE(returns.waitFor(1));
    device->close();
    device.reset();

    const std::vector<std::uint8_t> played = test::readFile(file);
    ASSERT_GE(played.size(), block.size());
    EXPECT_TRUE(std::equal(block.begin(), block.end(), played.begin()))
        << "the output starts with " << int(played[0]);
}

// Counts the returned headers, and those returned after the device said it was closed.
class LateReturns final : public WaveCallback {
public:
    void waveBufferDone(WaveHeader*) override {
        ++returned;
        if (closed) ++late;
    }
    std::atomic<int> returned{0};
    std::atomic<int> late{0};
    std::atomic<bool> closed{false};
};

TEST(SdlWave, NoHeaderComesBackAfterCloseReturns) {
    const std::filesystem::path file = diskAudioFile("wave_close.raw");
    const WaveFormat format = stereo44k;
    LateReturns returns;
    std::unique_ptr<WaveDevice> device;
    ASSERT_EQ(SdlWaveDevice::open(format, returns, device), WaveOpenResult::Opened);
    // Fifty blocks of 10 ms: closed while they are still coming back one by one.
    std::vector<std::uint8_t> block(1764, 0x55);
    std::vector<WaveHeader> headers(50);
    for (WaveHeader& header : headers) {
        header = {block.data(), static_cast<std::uint32_t>(block.size())};
        device->write(header);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (returns.returned == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(returns.returned, 0);
    device->close();
    returns.closed = true;
    // A late return would come from the audio thread within a block or two of sound. A second
    // device, opened now, returns its own first blocks later than that: wait for those.
    setenv("SDL_DISKAUDIOFILE", (file.string() + ".next").c_str(), 1);
    LateReturns next;
    std::unique_ptr<WaveDevice> nextDevice;
    ASSERT_EQ(SdlWaveDevice::open(format, next, nextDevice), WaveOpenResult::Opened);
    std::vector<WaveHeader> nextHeaders(5);
    for (WaveHeader& header : nextHeaders) {
        header = {block.data(), static_cast<std::uint32_t>(block.size())};
        nextDevice->write(header);
    }
    const auto nextDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (next.returned < 3 && std::chrono::steady_clock::now() < nextDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(next.returned, 3);
    nextDevice->close();
    EXPECT_EQ(returns.late, 0);
    EXPECT_LT(returns.returned, 50);
}

}  // namespace
}  // namespace slideshow

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
