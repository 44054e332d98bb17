/*
 * Stands in for the window system, dialogs, resources, files and sound output, in memory. Calls
 * from the program change plain fields that a test can read, and user actions such as click() go
 * back to the program through deliver(), which needs the procedure handed over by
 * registerMainWindowClass(). Posted commands wait in a queue until pump() delivers them, after
 * which idle work runs. Time is simulated: advance() moves nowMicros from one due timer or
 * finished sound buffer to the next. The sound device and the dialogs refer back to the platform
 * and write their logs and counters there.
 */
#include "fake/fake_platform.h"

#include <algorithm>
#include <cstring>

namespace slideshow::fake {

// --- FakeWaveDevice ------------------------------------------------------------------------

FakeWaveDevice::FakeWaveDevice(FakePlatform& platform, const WaveFormat& format,
                               WaveCallback& callback)
    : platform(platform), format(format), callback(callback) {
    // The platform keeps a plain pointer, through which advance() finds the buffers that are due.
    // A device made later takes the place of an earlier one here.
    platform.device = this;
}

FakeWaveDevice::~FakeWaveDevice() {
    // The flag keeps a device that was already closed from logging a second Close when it is
    // destroyed.
    if (open) close();
}

void FakeWaveDevice::prepare(WaveHeader&) { platform.waveCalls.push_back(WaveCall::Prepare); }

void FakeWaveDevice::write(WaveHeader& header) {
    platform.waveCalls.push_back(WaveCall::Write);
    // Must run before the new entry is added, or each write would count itself. A header that is
    // still queued is counted and then queued again all the same.
    for (const Queued& q : queue) {
        if (q.header == &header) ++platform.doubleWrites;
    }
    platform.writtenLengths.push_back(header.bufferLength);
    // The device plays its buffers one after another at the format's byte rate.
    const std::int64_t start = queue.empty() ? platform.nowMicros : queue.back().endMicros;
    // At least 1, so that a format with a byte rate of zero does not divide by zero.
    const std::int64_t rate = std::max<std::int64_t>(format.avgBytesPerSec, 1);
    // Microseconds, with the fraction dropped: 65536 bytes at 176400 bytes a second last 371519.
    // The product is 65536000000 here, so it needs 64 bits.
    const std::int64_t duration = std::int64_t{header.bufferLength} * 1000000 / rate;
    queue.push_back({&header, start + duration});
}

// Gives the queued buffers back in the order they were written, without moving the clock. The
// queue is looked at afresh each turn, so a buffer that the callback writes meanwhile is completed
// as well.
void FakeWaveDevice::reset() {
    platform.waveCalls.push_back(WaveCall::Reset);
    while (!queue.empty()) completeFirst();
}

void FakeWaveDevice::unprepare(WaveHeader&) { platform.waveCalls.push_back(WaveCall::Unprepare); }

void FakeWaveDevice::close() {
    platform.waveCalls.push_back(WaveCall::Close);
    // Buffers still queued are dropped without a callback, and the counter records that this
    // happened. A reset() beforehand empties the queue.
    if (!queue.empty()) ++platform.closesWithQueue;
    queue.clear();
    open = false;
    // Closing an older device must not unhook a newer one that has registered itself since.
    if (platform.device == this) platform.device = nullptr;
}

// The front entry is the earliest to end, because write() starts each buffer where the one before
// it ends. Empty when nothing is queued.
std::optional<std::int64_t> FakeWaveDevice::nextCompletion() const {
    if (queue.empty()) return std::nullopt;
    return queue.front().endMicros;
}

// The queue must not be empty. The entry is removed before the callback runs, so the callback can
// write the same header again without it counting as a double write.
void FakeWaveDevice::completeFirst() {
    WaveHeader* header = queue.front().header;
    queue.pop_front();
    callback.waveBufferDone(header);
}

// --- FakeDialog ----------------------------------------------------------------------------

FakeDialog::FakeDialog(FakePlatform& platform, const DialogTemplate& dialogTemplate,
                       DialogProcedure& procedure)
    : platform(platform), procedure(procedure) {
    int group = 0;
    int unnamed = -1000;  // controls without an id get keys of their own
    for (const ControlDescription& description : dialogTemplate.controls) {
        // A control with the Group style starts a new group, and the controls after it share its
        // number until the next such control. click() uses the number to find the radio buttons
        // that belong together.
        if (description.style & ControlStyle::Group) ++group;
        Item item;
        item.description = description;
        item.group = group;
        item.text = std::string(description.text);
        if ((description.style & ControlStyle::Bitmap) && description.imageId != 0) {
            item.image = platform.loadBitmap(description.imageId);
        }
        items.emplace(description.id == noControlId ? unnamed-- : description.id, std::move(item));
    }
}

// Null for an unknown id. The setters then do nothing, and the getters answer with an empty text,
// false, 0 or null.
FakeDialog::Item* FakeDialog::item(int id) {
    auto it = items.find(id);
    return it == items.end() ? nullptr : &it->second;
}

void FakeDialog::setItemText(int id, std::string_view text) {
    if (Item* i = item(id)) i->text = std::string(text);
}

std::string FakeDialog::itemText(int id, int maxChars) {
    Item* i = item(id);
    if (i == nullptr) return {};
    // A negative limit counts as 0. Converted directly to the unsigned type it would become huge
    // and let the whole text through. With a limit of 3, "abcde" gives "abc".
    return i->text.substr(0, static_cast<std::size_t>(std::max(maxChars, 0)));
}

void FakeDialog::setChecked(int id, bool checked) {
    if (Item* i = item(id)) i->checked = checked;
}

bool FakeDialog::isChecked(int id) {
    Item* i = item(id);
    return i != nullptr && i->checked;
}

void FakeDialog::setTrackbarRangeMin(int id, int minimum, bool) {
    if (Item* i = item(id)) i->rangeMin = minimum;
}

void FakeDialog::setTrackbarRangeMax(int id, int maximum, bool) {
    if (Item* i = item(id)) i->rangeMax = maximum;
}

void FakeDialog::setTrackbarLineSize(int id, int lineSize) {
    if (Item* i = item(id)) i->lineSize = lineSize;
}

void FakeDialog::setTrackbarPosition(int id, int position, bool) {
    // Clamped to the range in force now, so the range has to be set before the position, and its
    // minimum must not exceed its maximum. In a range of 1 to 60, position 75 becomes 60. A later
    // change of range does not move the position.
    if (Item* i = item(id)) i->position = std::clamp(position, i->rangeMin, i->rangeMax);
}

int FakeDialog::trackbarPosition(int id) {
    Item* i = item(id);
    return i == nullptr ? 0 : i->position;
}

// The caller gets back ownership of the image that was there before. For an unknown id it gets its
// own image back, so nothing is lost.
ImagePtr FakeDialog::setItemImage(int id, ImagePtr image) {
    Item* i = item(id);
    if (i == nullptr) return image;
    std::swap(i->image, image);
    return image;
}

const Image* FakeDialog::itemImage(int id) {
    Item* i = item(id);
    return i == nullptr ? nullptr : i->image.get();
}

// Only records the end and the result. From then on click(), dragTrackbar() and command() do
// nothing, and runModalDialog() returns the result once its script is through.
void FakeDialog::endDialog(int value) {
    ended = true;
    result = value;
}

void FakeDialog::type(int id, std::string_view text) { setItemText(id, text); }

// Automatic check boxes and radio buttons change state before the command is sent, so the
// procedure already reads the new state through isChecked(). Without the Auto style only the
// command is sent.
void FakeDialog::click(int id) {
    Item* i = item(id);
    if (i == nullptr || ended) return;
    if (i->description.kind == ControlKind::CheckBox && (i->description.style & ControlStyle::Auto)) {
        i->checked = !i->checked;
    } else if (i->description.kind == ControlKind::RadioButton && (i->description.style & ControlStyle::Auto)) {
        // Clears the clicked button too. It is set again just below, which leaves it as the one
        // checked button of its group.
        for (auto& [otherId, other] : items) {
            if (other.description.kind == ControlKind::RadioButton && other.group == i->group) {
                other.checked = false;
            }
        }
        i->checked = true;
    }
    command(id);
}

void FakeDialog::dragTrackbar(int id, int position) {
    if (ended) return;
    // The position is in place before the notification goes out, so the procedure reads the
    // clamped value with trackbarPosition().
    setTrackbarPosition(id, position, true);
    DialogEvent event;
    event.message = DialogMessage::Notify;
    event.controlId = id;
    event.notification = DialogNotification::ReleasedCapture;
    procedure.dialogProc(*this, event);
}

void FakeDialog::command(int id) {
    if (ended) return;
    DialogEvent event;
    event.message = DialogMessage::Command;
    event.wParam = static_cast<std::uintptr_t>(id);
    procedure.dialogProc(*this, event);
}

// --- FakePlatform --------------------------------------------------------------------------

FakePlatform::FakePlatform() {
    // These are the bitmap ids loadBitmap() knows from the start, with width and height. An id
    // without an entry loads as null.
    for (int id : {107, 108, 109, 110, 111}) bitmapSizes[id] = {20, 18};
    bitmapSizes[125] = {40, 18};
    bitmapSizes[126] = {60, 20};
}

FakePlatform::~FakePlatform() = default;

void FakePlatform::registerMainWindowClass(const MainWindowClass& windowClass) {
    registeredClass = std::string(windowClass.className);
    classIcon = windowClass.largeIcon;
    procedure = windowClass.procedure;
}

bool FakePlatform::createMainWindow(std::string_view className, std::string_view windowTitle,
                                    int x, int y, int width, int height) {
    // The class name has to match the registered one, so registerMainWindowClass() comes first. A
    // refused call leaves the window's title and place as they were.
    if (failWindowCreation || className != registeredClass) return false;
    windowCreated = true;
    title = std::string(windowTitle);
    windowX = x;
    windowY = y;
    windowWidth = width;
    windowHeight = height;
    return true;
}

std::optional<std::span<const std::uint8_t>> FakePlatform::findResource(std::string_view type,
                                                                        int id) {
    auto it = resources.find({std::string(type), id});
    if (it == resources.end()) return std::nullopt;
    // A view into the stored resource, not a copy. It holds only as long as that entry stays
    // unchanged.
    return std::span<const std::uint8_t>(it->second);
}

namespace {

// Gives access to bytes that the platform owns. It keeps a reference, so the vector in files or
// carriedBytes has to outlive this object.
class FakeFileBytes final : public FileBytes {
public:
    explicit FakeFileBytes(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    std::span<const std::uint8_t> bytes() const override { return bytes_; }

private:
    const std::vector<std::uint8_t>& bytes_;
};

}  // namespace

CarriedPackage FakePlatform::findCarriedPackage() {
    CarriedPackage carried;
    carried.state = carriedState;
    carried.openResult = carriedOpenResult;
    carried.executablePath = executablePath;
    carried.extraBytes = carriedExtraBytes;
    // The other fields are filled in for each state, but bytes are attached only when a package
    // counts as found.
    if (carriedState == CarriedPackage::State::Found) {
        carried.bytes = std::make_unique<FakeFileBytes>(carriedBytes);
    }
    return carried;
}

// A failure set up for the path wins over a folder or file of the same name, and a folder wins
// over a file. The output argument is touched only when the result is Opened.
FileOpenResult FakePlatform::openFile(std::string_view path, FileBytesPtr& file) {
    const std::string key(path);
    if (const auto failure = fileFailures.find(key); failure != fileFailures.end()) {
        return failure->second;
    }
    if (folders.count(key) != 0) return FileOpenResult::IsFolder;
    const auto found = files.find(key);
    if (found == files.end()) return FileOpenResult::NotFound;
    file = std::make_unique<FakeFileBytes>(found->second);
    return FileOpenResult::Opened;
}

FileOpenResult FakePlatform::listFolder(std::string_view path, FolderListing& entries) {
    const auto found = folders.find(std::string(path));
    if (found == folders.end()) return FileOpenResult::NotFound;
    entries = found->second;
    return FileOpenResult::Opened;
}

ImagePtr FakePlatform::loadBitmap(int id) {
    auto it = bitmapSizes.find(id);
    if (it == bitmapSizes.end()) return nullptr;
    return std::make_unique<FakeImage>(it->second.first, it->second.second, id);
}

IconPtr FakePlatform::loadIcon(int id) { return std::make_unique<FakeIcon>(id); }

void FakePlatform::setWindowTitle(std::string_view windowTitle) { title = std::string(windowTitle); }

void FakePlatform::showWindow() {
    windowVisible = true;
    // Records how control 1 stood at the moment the window appeared, so later moves or hiding do
    // not alter the record. Its text, class name and image are not copied.
    if (auto it = controls.find(1); it != controls.end()) {
        FakeControl copy;
        copy.description = it->second.description;
        copy.visible = it->second.visible;
        copy.x = it->second.x;
        copy.y = it->second.y;
        copy.width = it->second.width;
        copy.height = it->second.height;
        pictureAtShow = std::move(copy);
    }
}

void FakePlatform::setFocus() {
    // A disabled window can't take the focus: while a modal dialog is open it stays there.
    if (focus == Focus::MainWindow || dialogOpen) return;
    // Set before the event goes out, so that a handler calling setFocus() again returns at once
    // instead of causing a second event.
    focus = Focus::MainWindow;
    deliver({WindowMessage::SetFocus, 0, 0});
}

void FakePlatform::moveWindow(int x, int y, int width, int height, bool) {
    ++windowMoves;
    windowX = x;
    windowY = y;
    windowWidth = width;
    windowHeight = height;
}

bool FakePlatform::setFullScreen(bool on) {
    // Repeating the current state must not reach the code below: a second switch to full screen
    // would overwrite the saved rectangle with the screen's own.
    if (on == fullScreenWindow) return true;
    fullScreenWindow = on;
    if (on) {
        savedX = windowX, savedY = windowY, savedWidth = windowWidth, savedHeight = windowHeight;
        windowX = windowY = 0;
        windowWidth = metrics.screenWidth;
        windowHeight = metrics.screenHeight;
    } else {
        windowX = savedX, windowY = savedY, windowWidth = savedWidth, windowHeight = savedHeight;
    }
    return true;
}

ClientSize FakePlatform::clientSize() {
    if (fullScreenWindow) return {windowWidth, windowHeight};
    // As a real window: frame and title bar come off the outer size, and nothing is negative.
    const auto inner = [](std::int64_t outer, std::int64_t taken) {
        // With a frame 3 wide, an outer width of 640 gives 634, and an outer width of 4 gives 0
        // rather than -2.
        return static_cast<int>(std::max<std::int64_t>(outer - taken, 0));
    };
    return {inner(windowWidth, 2 * metrics.dialogFrameWidth),
            inner(windowHeight, 2 * metrics.dialogFrameHeight + metrics.captionHeight)};
}

void FakePlatform::setClassBackground(Color color) { background = color; }

const Icon* FakePlatform::windowIcon(IconSize size) {
    return size == IconSize::Large ? largeIcon : smallIcon;
}

void FakePlatform::setWindowIcon(IconSize size, const Icon* icon) {
    if (size == IconSize::Large) {
        largeIcon = icon;
        // Large icons are logged by id. A null icon, or one that is not a FakeIcon, is logged as
        // 0.
        const auto* fakeIcon = dynamic_cast<const FakeIcon*>(icon);
        iconChanges.push_back(fakeIcon ? fakeIcon->id : 0);
    } else {
        smallIcon = icon;
    }
}

void FakePlatform::createControl(const ControlDescription& description) {
    FakeControl control;
    control.description = description;
    control.className = std::string(description.className);
    control.text = std::string(description.text);
    control.visible = (description.style & ControlStyle::Visible) != 0;
    control.x = description.x;
    control.y = description.y;
    control.width = description.width;
    control.height = description.height;
    // An existing control with this id is replaced, while creationOrder gets a further entry for
    // it.
    controls[description.id] = std::move(control);
    creationOrder.push_back(description.id);
}

void FakePlatform::setControlText(int id, std::string_view text) {
    if (auto it = controls.find(id); it != controls.end()) it->second.text = std::string(text);
}

ImagePtr FakePlatform::setControlImage(int id, ImagePtr image) {
    auto it = controls.find(id);
    if (it == controls.end()) return image;
    std::swap(it->second.image, image);
    return image;
}

const Image* FakePlatform::controlImage(int id) {
    auto it = controls.find(id);
    return it == controls.end() ? nullptr : it->second.image.get();
}

void FakePlatform::showControl(int id, bool visible) {
    if (auto it = controls.find(id); it != controls.end()) it->second.visible = visible;
}

void FakePlatform::moveControl(int id, int x, int y, int width, int height, bool) {
    auto it = controls.find(id);
    if (it == controls.end()) return;
    it->second.x = x;
    it->second.y = y;
    it->second.width = width;
    it->second.height = height;
}

ImagePtr FakePlatform::createBitmap(const BitmapHeader& header,
                                    std::span<const BitmapColor> colorTable,
                                    const std::uint8_t* bits) {
    ++bitmapsCreated;
    // A negative height marks rows stored from the top down. Only the size matters here, so -18
    // gives an image 18 high.
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    auto image = std::make_unique<FakeImage>(header.biWidth, height, 0);
    image->header = header;
    image->colorTable.assign(colorTable.begin(), colorTable.end());
    if (bits != nullptr && header.biWidth > 0 && height > 0) {
        // A 32-bit pixel takes four bytes. For other depths the first byte alone is kept.
        std::memcpy(image->firstPixel, bits, header.biBitCount == 32 ? 4 : 1);
        if (header.biBitCount == 32) {
            // FNV-1a over blue, green and red of every pixel; the fourth byte carries nothing.
            const std::size_t count = static_cast<std::size_t>(header.biWidth) * height * 4;
            // Rows of 32-bit pixels have no padding, so the bits can be read as one run. A 2 by 1
            // image has 8 bytes, of which 3 and 7 are skipped, and images that differ only there
            // get the same hash.
            std::uint64_t hash = 14695981039346656037ull;
            for (std::size_t i = 0; i < count; ++i) {
                if (i % 4 != 3) hash = (hash ^ bits[i]) * 1099511628211ull;
            }
            image->colourHash = hash;
        }
    }
    return image;
}

void FakePlatform::setTimer(int id, int periodMs) {
    timers[id] = periodMs;
    // Setting a timer that is already running starts its period anew. At 5000 microseconds, a
    // period of 40 ms makes it due at 45000.
    timerDue[id] = nowMicros + std::int64_t{periodMs} * 1000;
}

void FakePlatform::killTimer(int id) {
    timers.erase(id);
    timerDue.erase(id);
}

void FakePlatform::postCommand(int commandId, std::intptr_t param) {
    // Only queues the command, under the lock that pump() also takes, so that another thread can
    // post. sendCommand() below instead delivers before it returns, ahead of anything queued.
    std::lock_guard lock(postedMutex);
    posted.push_back({WindowMessage::Command, static_cast<std::uintptr_t>(commandId), param});
}

void FakePlatform::sendCommand(int commandId, std::intptr_t param) {
    deliver({WindowMessage::Command, static_cast<std::uintptr_t>(commandId), param});
}

void FakePlatform::postQuit(int exitCode) {
    ++quitPosts;
    // The first exit code stays. Later calls are only counted.
    if (!quitCode) quitCode = exitCode;
}

int FakePlatform::runMessageLoop() {
    while (!quitCode) {
        pump();
        // Delivering events may have asked to quit, and the script must not run after that.
        // Without a script the loop ends after one round, and with no exit code the result is 0.
        if (quitCode) break;
        if (!loopScript) break;
        loopScript();
    }
    return quitCode.value_or(0);
}

int FakePlatform::runModalDialog(const DialogTemplate& dialogTemplate,
                                 DialogProcedure& dialogProcedure) {
    ++dialogsRun;
    const Focus before = focus;
    focus = Focus::Dialog;
    // The main window hears of the loss only if it had the focus, and it does so before the dialog
    // receives InitDialog.
    if (before == Focus::MainWindow) deliver({WindowMessage::KillFocus, 0, 0});
    dialogOpen = true;
    FakeDialog dialog(*this, dialogTemplate, dialogProcedure);
    DialogEvent init;
    init.message = DialogMessage::InitDialog;
    dialogProcedure.dialogProc(dialog, init);
    if (dialogScript) dialogScript(dialog);
    // A script that leaves the dialog open, or no script at all, counts as the user cancelling.
    if (!dialog.ended) dialog.pressCancel();
    // Has to be cleared before setFocus(), which refuses while a dialog is open.
    dialogOpen = false;
    // Closing the dialog gives the focus back to its owner.
    setFocus();
    return dialog.result;
}

bool FakePlatform::askYesNo(std::string_view text, std::string_view caption) {
    questions.emplace_back(std::string(text), std::string(caption));
    // The question is recorded in any case. Once the prepared answers are used up, the answer is
    // no.
    if (yesNoAnswers.empty()) return false;
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

void FakePlatform::reportFailure(std::string_view text, std::string_view caption) {
    failures.emplace_back(std::string(text), std::string(caption));
}

WaveOpenResult FakePlatform::openWaveDevice(const WaveFormat& format, WaveCallback& callback,
                                            std::unique_ptr<WaveDevice>& opened) {
    waveCalls.push_back(WaveCall::Open);
    WaveOpenResult result = WaveOpenResult::Opened;
    // Prepared results are used up one per call, and after them opening succeeds. A refused
    // attempt is logged as a call, but its format is not recorded and the output argument stays as
    // it was.
    if (!openResults.empty()) {
        result = openResults.front();
        openResults.pop_front();
    }
    if (result != WaveOpenResult::Opened) return result;
    openedFormats.push_back(format);
    opened = std::make_unique<FakeWaveDevice>(*this, format, callback);
    return result;
}

// Handles what falls due within the span in order of time, with the clock set to each event's own
// moment. From 0, advance(100) with a 40 ms timer fires at 40000 and 80000 and ends at 100000,
// leaving the timer due at 120000.
void FakePlatform::advance(int milliseconds) {
    const std::int64_t end = nowMicros + std::int64_t{milliseconds} * 1000;
    pump();
    for (;;) {
        std::optional<std::int64_t> next;
        int dueTimer = 0;
        for (const auto& [id, due] : timerDue) {
            if (!next || due < *next) {
                next = due;
                dueTimer = id;
            }
        }
        bool fromDevice = false;
        if (device != nullptr) {
            // On a tie the device goes first: with a buffer and a timer both due at 50000, the
            // buffer completes and the timer follows in the next turn.
            if (auto done = device->nextCompletion(); done && (!next || *done <= *next)) {
                next = done;
                fromDevice = true;
            }
        }
        // An event due exactly at the end still happens within this call.
        if (!next || *next > end) break;
        nowMicros = *next;
        if (fromDevice) {
            device->completeFirst();
        } else {
            // Counted from the old due time, so the period does not drift. This comes before the
            // delivery, so that a handler that stops or restarts the timer has the last word.
            timerDue[dueTimer] += std::int64_t{timers[dueTimer]} * 1000;
            deliver({WindowMessage::Timer, static_cast<std::uintptr_t>(dueTimer), 0});
        }
        // Commands posted by the callback or handler arrive now, before the clock moves on to the
        // next event.
        pump();
    }
    nowMicros = end;
}

void FakePlatform::pump() {
    for (;;) {
        WindowEvent event;
        {
            // The lock covers only the removal from the queue. It is released before deliver(),
            // because a handler may call postCommand(), which takes the same lock.
            std::lock_guard lock(postedMutex);
            if (posted.empty()) break;
            event = posted.front();
            posted.pop_front();
        }
        deliver(event);
    }
    // Idle work waits until the queue is empty. A command that an idle step posts stays queued
    // until the next pump().
    if (!idleWorkPaused) runIdleWork();
}

void FakePlatform::runIdleWork() {
    // The pointer is read again before each step, so a step may clear it to stop the work.
    while (idleWork != nullptr && idleWork->runIdleStep()) {
    }
}

void FakePlatform::click(int id) {
    auto it = controls.find(id);
    if (it == controls.end() || !it->second.visible) return;
    if (it->second.description.kind == ControlKind::PushButton) {
        // A clicked button takes the keyboard focus.
        if (focus == Focus::MainWindow) {
            // The focus now counts as being on a control, so a later setFocus() sends the main
            // window a SetFocus event again.
            focus = Focus::Control;
            deliver({WindowMessage::KillFocus, 0, 0});
        }
        deliver({WindowMessage::Command, static_cast<std::uintptr_t>(id), 0});
        pump();
    }
}

WindowResult FakePlatform::deliver(const WindowEvent& event) {
    if (procedure == nullptr || windowDestroyed) return WindowResult::DefaultProcessing;
    const WindowResult result = procedure->windowProc(event);
    // As with a real window, a Close event left to default processing destroys the window. After
    // that no event reaches the procedure.
    if (event.message == WindowMessage::Close && result == WindowResult::DefaultProcessing) {
        windowDestroyed = true;
        windowVisible = false;
    }
    return result;
}

void FakePlatform::deactivate() {
    if (focus != Focus::MainWindow) return;
    focus = Focus::Elsewhere;
    deliver({WindowMessage::KillFocus, 0, 0});
}

void FakePlatform::activate() { setFocus(); }

void FakePlatform::requestClose() { deliver({WindowMessage::Close, 0, 0}); }

WindowResult FakePlatform::pressKey(std::uintptr_t code) {
    const WindowResult result = deliver({WindowMessage::KeyDown, code, 0});
    // Commands posted in answer to the key are delivered before this returns, but the result is
    // the procedure's answer to the key itself.
    pump();
    return result;
}

}  // namespace slideshow::fake
