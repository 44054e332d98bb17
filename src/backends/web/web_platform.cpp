/*
 * Runs the program's window on a web page: deliverNext takes one piece of work at a time, and
 * dispatch turns a page event into a window message, a dialog event or a wave callback. Commands
 * the program posted go ahead of page events, and idle work gets its turn when there are neither.
 * Dialogs and questions run nested loops over the same deliverNext, while modalDepth_ keeps
 * clicks, keys and saves from the main window. A posted quit sets exitCode_, which ends the nested
 * loops as well as the outer one.
 */
#include "backends/web/web_platform.h"

#include "backends/web/web_dialog.h"
#include "backends/web/web_image.h"
#include "backends/web/web_js.h"
#include "backends/web/web_page_text.h"
#include "backends/web/web_resources.h"
#include "backends/web/web_wave_device.h"
#include "show/package_resource.h"
#include "show/window_constants.h"

namespace slideshow {

WebPlatform::~WebPlatform() = default;

void WebPlatform::registerMainWindowClass(const MainWindowClass& windowClass) {
    className_ = windowClass.className;
    procedure_ = windowClass.procedure;
}

bool WebPlatform::createMainWindow(std::string_view className, std::string_view title, int x, int y,
                                   int width, int height) {
    // The class must have been registered under this name, and the window is made once; otherwise
    // the page is left untouched.
    if (className != className_ || windowMade_) return false;
    windowMade_ = true;
    const PageText shown(title);
    slideshow_js_create_window(shown.data(), shown.length());
    moveWindow(x, y, width, height, false);
    return true;
}

namespace {

// A chosen file's bytes, copied from the page.
class PageFile final : public FileBytes {
public:
    explicit PageFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::span<const std::uint8_t> bytes() const override { return bytes_; }

private:
    // The spans bytes() gives out point in here, so they last no longer than this object.
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

// The page plays its own package, or the one the user chose, through a WebPackageSource; it
// has no built-in show, carries nothing and has no files to open.
std::optional<std::span<const std::uint8_t>> WebPlatform::findResource(std::string_view type,
                                                                       int id) {
    if (type == packageResourceType && id == packageResourceId) return std::nullopt;
    auto bytes = findWebResource(type, id);
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

CarriedPackage WebPlatform::findCarriedPackage() { return {}; }

// The page reads only the files the user chose, as one folder.
FileOpenResult WebPlatform::openFile(std::string_view path, FileBytesPtr& file) {
    // Cleared first, so that every result but Opened leaves the caller without a file.
    file.reset();
    if (filesFolder_.empty()) return FileOpenResult::NotFound;
    if (path == filesFolder_) return FileOpenResult::IsFolder;
    // With the folder "pics", the path "pics/a.bmp" looks up "a.bmp". The position in fileNames_
    // is also the page's index of the file; of two equal names the first is taken.
    const std::string prefix = filesFolder_ + "/";
    if (!path.starts_with(prefix)) return FileOpenResult::NotFound;
    const std::string_view name = path.substr(prefix.size());
    for (std::size_t i = 0; i < fileNames_.size(); ++i) {
        if (fileNames_[i] != name) continue;
        const int index = static_cast<int>(i);
        // The buffer needs its full size before the copy, since slideshow_js_take_file is given no
        // capacity.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(slideshow_js_file_size(index)));
        slideshow_js_take_file(index, bytes.data());
        file = std::make_unique<PageFile>(std::move(bytes));
        return FileOpenResult::Opened;
    }
    return FileOpenResult::NotFound;
}

FileOpenResult WebPlatform::listFolder(std::string_view path, FolderListing& entries) {
    entries.clear();
    if (filesFolder_.empty() || path != filesFolder_) return FileOpenResult::NotFound;
    for (const std::string& name : fileNames_) entries.push_back({name, false});
    return FileOpenResult::Opened;
}

ImagePtr WebPlatform::loadBitmap(int id) {
    auto bytes = findWebResource(bitmapResourceType, id);
    ImagePtr image = bytes.empty() ? nullptr : imageFromBmpFile(bytes);
    if (image) slideshow_js_name_image(webImageHandle(image.get()), id);
    return image;
}

IconPtr WebPlatform::loadIcon(int) { return std::make_unique<WebIcon>(); }

void WebPlatform::setWindowTitle(std::string_view title) {
    const PageText shown(title);
    slideshow_js_set_title(shown.data(), shown.length());
}

void WebPlatform::showWindow() { slideshow_js_show_window(); }

void WebPlatform::setFocus() {
    if (modalDepth_ > 0 || focused_) return;
    // Set before the message goes out, so that a setFocus call from within the procedure does not
    // deliver it again. loseFocus works the same way, and thus the two messages alternate.
    focused_ = true;
    deliver(WindowMessage::SetFocus);
}

void WebPlatform::loseFocus() {
    if (!focused_) return;
    focused_ = false;
    deliver(WindowMessage::KillFocus);
}

void WebPlatform::moveWindow(int, int, int width, int height, bool) {
    // In full screen the size comes from coverPage, and a layout's request must not replace it.
    if (fullScreen_) return;
    // The page has no frame or title bar: the outer size is the client size.
    client_ = {std::max(1, width), std::max(1, height)};
    slideshow_js_set_client_size(client_.width, client_.height);
}

double WebPlatform::deviceScale() { return slideshow_js_device_scale(); }

bool WebPlatform::setFullScreen(bool on) {
    // Recorded before the page is asked, so that the DisplayChange event that follows finds the
    // state it reports and is not taken for a change by the browser itself. After leaving, client_
    // keeps the page's size until the next moveWindow, which is then no longer blocked.
    fullScreen_ = on;
    slideshow_js_set_full_screen(on ? 1 : 0);
    if (on) coverPage();
    return true;
}

void WebPlatform::coverPage() {
    // In full screen the window is the whole page; the layout places nothing but the slide.
    client_ = {std::max(1, slideshow_js_screen_width()), std::max(1, slideshow_js_screen_height())};
    slideshow_js_set_client_size(client_.width, client_.height);
}

SystemMetrics WebPlatform::systemMetrics() {
    SystemMetrics metrics;
    metrics.screenWidth = slideshow_js_screen_width();
    metrics.screenHeight = slideshow_js_screen_height();
    return metrics;
}

void WebPlatform::setClassBackground(Color color) {
    slideshow_js_set_background(color.red, color.green, color.blue);
}

const Icon* WebPlatform::windowIcon(IconSize size) {
    return size == IconSize::Large ? largeIcon_ : smallIcon_;
}

// The icon is not owned: windowIcon hands out the same pointer, so the caller must keep the icon
// alive while it is set.
void WebPlatform::setWindowIcon(IconSize size, const Icon* icon) {
    (size == IconSize::Large ? largeIcon_ : smallIcon_) = icon;
}

void WebPlatform::createControl(const ControlDescription& description) {
    if (!windowMade_) return;
    const PageText text(description.text);
    slideshow_js_create_control(description.id, static_cast<int>(description.kind),
                                description.style, description.x, description.y, description.width,
                                description.height, text.data(), text.length());
    // The returned previous image, if the id had one, is destroyed here.
    if (description.imageId != 0) setControlImage(description.id, loadBitmap(description.imageId));
}

void WebPlatform::setControlText(int id, std::string_view text) {
    const PageText shown(text);
    slideshow_js_set_control_text(id, shown.data(), shown.length());
}

// Takes ownership of the new image and returns the one shown before, null the first time. The page
// is given the new handle before the old image can be freed.
ImagePtr WebPlatform::setControlImage(int id, ImagePtr image) {
    slideshow_js_set_control_image(id, webImageHandle(image.get()));
    ImagePtr& shown = controlImages_[id];
    std::swap(shown, image);
    return image;
}

const Image* WebPlatform::controlImage(int id) {
    auto found = controlImages_.find(id);
    return found == controlImages_.end() ? nullptr : found->second.get();
}

void WebPlatform::showControl(int id, bool visible) {
    slideshow_js_show_control(id, visible ? 1 : 0);
}

void WebPlatform::moveControl(int id, int x, int y, int width, int height, bool) {
    slideshow_js_move_control(id, x, y, std::max(0, width), std::max(0, height));
}

ImagePtr WebPlatform::createBitmap(const BitmapHeader& header,
                                   std::span<const BitmapColor> colorTable,
                                   const std::uint8_t* bits) {
    return imageFromDib(header, colorTable, bits);
}

void WebPlatform::beginCrossFade(int durationMs) {
    slideshow_js_begin_cross_fade(pictureControlId, buttonHeight, durationMs);
}

void WebPlatform::finishCrossFade() { slideshow_js_finish_cross_fade(); }

void WebPlatform::setTimer(int id, int periodMs) { slideshow_js_set_timer(id, periodMs); }

void WebPlatform::killTimer(int id) { slideshow_js_kill_timer(id); }

// Queued for deliverNext, so the command runs after the current handler has returned to a loop;
// sendCommand calls the procedure before it returns.
void WebPlatform::postCommand(int commandId, std::intptr_t param) {
    posted_.push_back({false, commandId, param, 0});
}

void WebPlatform::sendCommand(int commandId, std::intptr_t param) {
    deliver(WindowMessage::Command, static_cast<std::uintptr_t>(commandId), param);
}

// Goes behind the commands already posted, so these still run: after command A, quit, command B,
// the loop handles A and ends without B.
void WebPlatform::postQuit(int exitCode) { posted_.push_back({true, 0, 0, exitCode}); }

int WebPlatform::runMessageLoop() {
    while (!exitCode_) deliverNext();
    return *exitCode_;
}

void WebPlatform::deliver(WindowMessage message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (procedure_) procedure_->windowProc({message, wParam, lParam});
}

void WebPlatform::deliverNext() {
    if (!posted_.empty()) {
        // Copied and removed before the command runs, because the command may post more or open a
        // dialog, whose nested loop reads the same queue.
        const Posted next = posted_.front();
        posted_.pop_front();
        if (next.quit) {
            exitCode_ = next.exitCode;
        } else {
            idleWorkWaits_ = true;
            sendCommand(next.commandId, next.param);
        }
        // One piece of work for each call lets the calling loop check its end condition in
        // between.
        return;
    }
    WebEvent event{};
    if (slideshow_js_poll_event(&event) == 0) {
        // Without waiting idle work the program suspends in slideshow_js_wait_event instead of
        // polling in a circle.
        if (idleWork_ != nullptr && idleWorkWaits_) {
            // The page paints and handles its input first; a step of the work runs in its
            // idle time, unless an event came meanwhile.
            slideshow_js_wait_idle();
            if (slideshow_js_poll_event(&event) == 0) {
                // The step tells whether more work waits. After false, the next call with nothing
                // queued suspends until an event comes, which sets the flag again.
                idleWorkWaits_ = idleWork_->runIdleStep();
                return;
            }
        } else {
            slideshow_js_wait_event(&event);
        }
    }
    // Any event may give the idle work something to do.
    idleWorkWaits_ = true;
    dispatch(event);
}

void WebPlatform::dispatch(const WebEvent& event) {
    switch (static_cast<WebEventKind>(event.kind)) {
    case WebEventKind::Click:
        // Clicks on the main window are dropped while a dialog or question is open.
        if (modalDepth_ > 0) return;
        // As on the desktop, the clicked button takes the focus; the logic gives it back.
        loseFocus();
        sendCommand(event.a, 0);
        return;
    case WebEventKind::Key:
        if (modalDepth_ == 0) deliver(WindowMessage::KeyDown, static_cast<std::uintptr_t>(event.a));
        return;
    case WebEventKind::Timer:
        // Unlike clicks and keys, timer ticks reach the window procedure during a dialog too.
        deliver(WindowMessage::Timer, static_cast<std::uintptr_t>(event.a));
        return;
    case WebEventKind::WaveDone:
        // The event names its device by number, and it is dropped when no device is found under
        // that number.
        if (WebWaveDevice* device = findWebWaveDevice(event.a)) {
            // The header's address went through the page as a 32-bit integer and becomes a pointer
            // again here.
            device->bufferDone(reinterpret_cast<WaveHeader*>(static_cast<std::uintptr_t>(event.b)));
        }
        return;
    case WebEventKind::DialogCommand:
    case WebEventKind::DialogNotify:
        // dialog_ is the innermost open dialog; an event that comes when none is open is dropped.
        if (dialog_) dialog_->handle(event);
        return;
    case WebEventKind::Answer: answer_ = event.a != 0; return;
    case WebEventKind::DisplayChange:
        // For example, fullScreen_ is true and the event carries 0: the procedure gets F11 and no
        // DisplayChange. With a dialog open the difference is left alone, and just the
        // DisplayChange below goes out.
        if ((event.a != 0) != fullScreen_ && modalDepth_ == 0) {
            // The browser entered or left full screen by itself (its own key, the page's
            // button, a refusal): the show follows as it does the full-screen key.
            deliver(WindowMessage::KeyDown, KeyCode::F11);
            return;
        }
        if (fullScreen_) coverPage();
        deliver(WindowMessage::DisplayChange, 0);
        return;
    case WebEventKind::Save:
        if (modalDepth_ == 0 && save_) {
            save_(event.a);
        } else {
            // The page waits for an answer to every save it asks for.
            const std::string_view why = "the show has a dialog open; close it first";
            slideshow_js_save_done(event.a, nullptr, 0, why.data(), static_cast<int>(why.size()));
        }
        return;
    case WebEventKind::None: return;
    }
}

int WebPlatform::runModalDialog(const DialogTemplate& dialog, DialogProcedure& procedure) {
    // Done before modalDepth_ rises; from then until the dialog ends, setFocus does nothing, so
    // the main window cannot regain the focus early.
    loseFocus();
    ++modalDepth_;
    WebDialogWindow window(dialog, procedure, [this](int id) { return loadBitmap(id); });
    // A dialog's procedure may open another dialog; the outer one is remembered so that it gets
    // the page's events again afterwards.
    WebDialogWindow* outer = dialog_;
    dialog_ = &window;
    // dialog_ is set before this because InitDialog runs inside open() and may itself start a
    // nested loop. If the procedure ends the dialog there, the loop below does not run at all.
    window.open();
    while (!window.ended() && !exitCode_) deliverNext();
    window.close();
    dialog_ = outer;
    --modalDepth_;
    // When a quit ended the loop, this is 0 unless endDialog had set a result.
    return window.result();
}

bool WebPlatform::waitForAnswer() {
    loseFocus();
    ++modalDepth_;
    // An answer left from before must not end this wait. The one to the question just asked cannot
    // be lost, as events are taken from the page in deliverNext alone.
    answer_.reset();
    while (!answer_ && !exitCode_) deliverNext();
    --modalDepth_;
    // A quit ends the wait without an answer, which counts as no.
    const bool yes = answer_.value_or(false);
    answer_.reset();
    return yes;
}

bool WebPlatform::askYesNo(std::string_view text, std::string_view caption) {
    const PageText shownText(text), shownCaption(caption);
    slideshow_js_ask(shownText.data(), shownText.length(), shownCaption.data(),
                     shownCaption.length());
    return waitForAnswer();
}

void WebPlatform::reportFailure(std::string_view text, std::string_view caption) {
    const PageText shownText(text), shownCaption(caption);
    slideshow_js_report_failure(shownText.data(), shownText.length(), shownCaption.data(),
                                shownCaption.length());
    // The box has just an OK button, so the answer carries nothing; the call serves to hold the
    // program until the user has read the message.
    waitForAnswer();
}

WaveOpenResult WebPlatform::openWaveDevice(const WaveFormat& format, WaveCallback& callback,
                                           std::unique_ptr<WaveDevice>& device) {
    return WebWaveDevice::open(format, callback, device);
}

}  // namespace slideshow
