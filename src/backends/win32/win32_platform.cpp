/*
 * Carries out the program's requests on the one main window and feeds that window's messages back
 * to the logic. registerMainWindowClass has to come first, as it sets the procedure and the
 * pointer through which mainWindowProcedure finds this object; createMainWindow then sets the
 * scale. Later moves arrive in logical pixels and become device pixels here, by means of the
 * scale, frame sizes and monitor corner kept in the object. handleMessage turns messages into
 * WindowEvents, and what the procedure does not take goes to DefWindowProcW.
 */
#include "backends/win32/win32_platform.h"

#include <commctrl.h>

#include <cstring>
#include <string>

#include "backends/win32/control_styles.h"
#include "backends/win32/wide_text.h"
#include "backends/win32/win32_dialog.h"
#include "backends/win32/win32_file_bytes.h"
#include "backends/win32/win32_folder_listing.h"
#include "backends/win32/win32_image.h"
#include "backends/win32/win32_wave_device.h"
#include "show/window_constants.h"

namespace slideshow::win32 {

// The styles the dialog resource is written with are the ones the system headers define.
static_assert(style::child == WS_CHILD && style::visible == WS_VISIBLE);
static_assert(style::disabled == WS_DISABLED && style::border == WS_BORDER);
static_assert(style::group == WS_GROUP && style::tabStop == WS_TABSTOP);
static_assert(style::popup == WS_POPUP && style::caption == WS_CAPTION);
static_assert(style::sysMenu == WS_SYSMENU);
static_assert(style::dsModalFrame == DS_MODALFRAME && style::dsSetFont == DS_SETFONT);
static_assert(style::bsDefPushButton == BS_DEFPUSHBUTTON && style::bsCheckBox == BS_CHECKBOX);
static_assert(style::bsAutoCheckBox == BS_AUTOCHECKBOX && style::bsRadioButton == BS_RADIOBUTTON);
static_assert(style::bsGroupBox == BS_GROUPBOX && style::bsAutoRadioButton == BS_AUTORADIOBUTTON);
static_assert(style::bsBitmap == BS_BITMAP);
static_assert(style::ssCenter == SS_CENTER && style::ssRight == SS_RIGHT);
static_assert(style::ssBitmap == SS_BITMAP && style::esAutoHScroll == ES_AUTOHSCROLL);
static_assert(style::tbsVert == TBS_VERT && style::tbsBoth == TBS_BOTH);
static_assert(style::tbsNoTicks == TBS_NOTICKS && style::exDlgModalFrame == WS_EX_DLGMODALFRAME);
static_assert(style::ssEndEllipsis == SS_ENDELLIPSIS);
// handleMessage passes virtual-key codes on unchanged, so the logic's key codes must equal the
// system's.
static_assert(KeyCode::Return == VK_RETURN && KeyCode::Escape == VK_ESCAPE);
static_assert(KeyCode::Space == VK_SPACE && KeyCode::PageUp == VK_PRIOR);
static_assert(KeyCode::PageDown == VK_NEXT && KeyCode::End == VK_END && KeyCode::Home == VK_HOME);
static_assert(KeyCode::Left == VK_LEFT && KeyCode::Up == VK_UP && KeyCode::Right == VK_RIGHT);
static_assert(KeyCode::Down == VK_DOWN && KeyCode::F11 == VK_F11);

// createBitmap copies these structures byte for byte into the system's, which needs equal sizes.
static_assert(sizeof(BitmapHeader) == sizeof(BITMAPINFOHEADER));
static_assert(sizeof(BitmapColor) == sizeof(RGBQUAD));

namespace {

// The one main window's backend, for the class's window procedure.
Win32Platform* mainWindowPlatform = nullptr;

// Messages that come while no platform is registered, or after it was destroyed, get the default
// handling.
LRESULT CALLBACK mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (mainWindowPlatform) {
        return mainWindowPlatform->handleMessage(window, message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

WPARAM iconKind(IconSize size) { return size == IconSize::Large ? ICON_BIG : ICON_SMALL; }

}  // namespace

Win32Platform::Win32Platform(HINSTANCE instance) : instance_(instance) {}

Win32Platform::~Win32Platform() {
    // A platform clears the pointer only if it is still its own, so one registered later keeps
    // getting its messages.
    if (mainWindowPlatform == this) {
        mainWindowPlatform = nullptr;
    }
}

// Registers the common control classes, trackbars among them; a dialog that contains one can't be
// created before this.
void Win32Platform::initCommonControls() { InitCommonControls(); }

void Win32Platform::registerMainWindowClass(const MainWindowClass& windowClass) {
    procedure_ = windowClass.procedure;
    // Set before the window exists, since CreateWindowExW already sends it messages.
    mainWindowPlatform = this;
    // A Unicode class: titles and captions are set with the wide-character calls.
    const std::wstring className = wideFromUtf8(windowClass.className);
    WNDCLASSEXW record{};
    record.cbSize = sizeof record;
    record.style = CS_DBLCLKS;
    record.lpfnWndProc = &mainWindowProcedure;
    record.hInstance = instance_;
    record.hIcon = iconHandle(windowClass.largeIcon);
    record.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    record.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // The system takes its own copy of the name, so the local string need only last until the
    // registration.
    record.lpszClassName = className.c_str();
    RegisterClassExW(&record);
}

bool Win32Platform::createMainWindow(std::string_view className, std::string_view title, int x,
                                     int y, int width, int height) {
    title_ = title;
    // The window's DPI can't be asked for until it exists, so it is created with the numbers as
    // given; the scale is applied by later moves.
    mainWindow_ = CreateWindowExW(0, wideFromUtf8(className).c_str(), wideDisplayText(title).c_str(),
                                  WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x, y, width, height,
                                  nullptr, nullptr, instance_, nullptr);
    if (mainWindow_) scale_ = DpiScale(windowDpi(mainWindow_));
    return mainWindow_ != nullptr;
}

std::optional<std::span<const std::uint8_t>> Win32Platform::findResource(std::string_view type,
                                                                         int id) {
    const std::string typeName(type);
    // FindResourceA reads a name such as "#101" as the integer id 101.
    const std::string name = "#" + std::to_string(id);
    HRSRC resource = FindResourceA(instance_, name.c_str(), typeName.c_str());
    if (!resource) {
        return std::nullopt;
    }
    const DWORD size = SizeofResource(instance_, resource);
    HGLOBAL loaded = LoadResource(instance_, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) {
        return std::nullopt;
    }
    // Resource memory belongs to the loaded module: nothing is freed here, and the span stays good
    // while the module is loaded.
    return std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(bytes), size);
}

CarriedPackage Win32Platform::findCarriedPackage() { return mapCarriedPackage(); }

FileOpenResult Win32Platform::openFile(std::string_view path, FileBytesPtr& file) {
    return mapFile(path, file);
}

FileOpenResult Win32Platform::openWholeFile(std::string_view path, FileBytesPtr& file) {
    // The false switches off the package head check, which openFile leaves on.
    return mapFile(path, file, false);
}

FileOpenResult Win32Platform::listFolder(std::string_view path, FolderListing& entries) {
    return listFolderEntries(path, entries);
}

ImagePtr Win32Platform::loadBitmap(int id) {
    HBITMAP bitmap = LoadBitmapA(instance_, MAKEINTRESOURCEA(id));
    // If scaling fails, the bitmap is used at its original size.
    if (bitmap && !scale_.unscaled()) {
        // The button artwork grows with the screen, smoothly.
        if (HBITMAP scaled = scaledBitmap(bitmap, scale_)) {
            DeleteObject(bitmap);
            bitmap = scaled;
        }
    }
    return ownedImage(bitmap);
}

IconPtr Win32Platform::loadIcon(int id) {
    HICON icon = LoadIconA(instance_, MAKEINTRESOURCEA(id));
    if (!icon) {
        return nullptr;
    }
    return std::make_unique<Win32Icon>(icon);
}

namespace {

// The backend's own timer, apart from the logic's: it ends a notice in the title bar.
constexpr UINT_PTR noticeTimerId = 0x5EC0;
constexpr UINT noticeMilliseconds = 6000;

}  // namespace

void Win32Platform::setWindowTitle(std::string_view title) {
    title_ = title;
    showTitle();
}

// With the title "Holiday" and the notice "No sound" the bar reads "Holiday - No sound". title_
// itself never includes the notice, so clearing notice_ is enough to get the plain title back, and
// a title set meanwhile keeps the notice.
void Win32Platform::showTitle() {
    const std::string shown = notice_.empty() ? title_ : title_ + " - " + notice_;
    SetWindowTextW(mainWindow_, wideDisplayText(shown).c_str());
}

void Win32Platform::noteWithoutSound(std::string_view text) {
    notice_ = text;
    showTitle();
    // Setting a running timer again restarts it, so a second notice gets its full six seconds.
    SetTimer(mainWindow_, noticeTimerId, noticeMilliseconds, nullptr);
}

void Win32Platform::showWindow() { ShowWindow(mainWindow_, SW_SHOWNORMAL); }

void Win32Platform::setFocus() {
    // A modal dialog or message box disables its owner, which then must not take the focus
    // from it.
    if (IsWindowEnabled(mainWindow_)) SetFocus(mainWindow_);
}

void Win32Platform::moveWindow(int x, int y, int width, int height, bool repaint) {
    // Such a move is dropped, not carried out later on leaving.
    if (fullScreen_.active()) return;  // the window covers its monitor until it leaves
    // The layout counts from the corner of its monitor; this makes screen coordinates of it. On a
    // monitor whose left edge is at 1920, x 100 becomes 2020.
    x += monitorOrigin_.x;
    y += monitorOrigin_.y;
    if (scale_.unscaled()) {
        MoveWindow(mainWindow_, x, y, width, height, repaint);
    } else {
        moveScaledWindow(x, y, width, height, repaint);
    }
}

void Win32Platform::moveScaledWindow(int x, int y, int width, int height, bool repaint) {
    // The frame and title bar the layout counted came from the metrics it was given; the
    // client area is what it asked for, in device pixels, with the system's own frame around.
    const int clientWidth = width - 2 * metrics_.dialogFrameWidth;
    // With a frame width of 3, a width of 646 asks for a client area of 640, which is 960 device
    // pixels at 144 dpi.
    const int clientHeight = height - 2 * metrics_.dialogFrameHeight - metrics_.captionHeight;
    RECT outer{0, 0, scale_.toDevice(clientWidth), scale_.toDevice(clientHeight)};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(mainWindow_, GWL_STYLE)),
                       FALSE, static_cast<DWORD>(GetWindowLongPtrW(mainWindow_, GWL_EXSTYLE)));
    // The monitor's corner is already in device pixels, so it is taken off before scaling and
    // added back after: at 144 dpi, x 2020 with the corner at 1920 gives 100, then 150, then 2070.
    MoveWindow(mainWindow_, scale_.toDevice(x - monitorOrigin_.x) + monitorOrigin_.x,
               scale_.toDevice(y - monitorOrigin_.y) + monitorOrigin_.y, outer.right - outer.left,
               outer.bottom - outer.top, repaint);
}

ClientSize Win32Platform::clientSize() {
    RECT rect{};
    GetClientRect(mainWindow_, &rect);
    // Logical pixels again, the units the layout works in; a minimized window gives 0 by 0.
    return {scale_.toLogical(rect.right - rect.left), scale_.toLogical(rect.bottom - rect.top)};
}

// Also refreshes monitorOrigin_ and metrics_, which moveWindow uses, so it has to be called before
// the window is placed and again after a change of monitor or scale.
SystemMetrics Win32Platform::systemMetrics() {
    SystemMetrics metrics;
    const int dpi = scale_.dpi();
    metrics.captionHeight = scale_.toLogical(systemMetricForDpi(SM_CYCAPTION, dpi));
    metrics.dialogFrameWidth = scale_.toLogical(systemMetricForDpi(SM_CXDLGFRAME, dpi));
    metrics.dialogFrameHeight = scale_.toLogical(systemMetricForDpi(SM_CYDLGFRAME, dpi));
    // The monitor the window is on, and its work area (less the taskbar), from its corner.
    const MONITORINFO monitor = FullScreenWindow::monitorOf(mainWindow_);
    const RECT& screen = monitor.rcMonitor;
    const RECT& work = monitor.rcWork;
    monitorOrigin_ = {screen.left, screen.top};
    // At 144 dpi a monitor of 1920 x 1080 device pixels reads as 1280 x 720.
    metrics.screenWidth = scale_.toLogical(screen.right - screen.left);
    metrics.screenHeight = scale_.toLogical(screen.bottom - screen.top);
    // Counted from the monitor's corner, so both are 0 unless something is docked at the left or
    // top. On that same monitor a taskbar 60 pixels high at the bottom leaves a work area height
    // of 1020, which reads as 680.
    metrics.workAreaX = scale_.toLogical(work.left - screen.left);
    metrics.workAreaY = scale_.toLogical(work.top - screen.top);
    metrics.workAreaWidth = scale_.toLogical(work.right - work.left);
    metrics.workAreaHeight = scale_.toLogical(work.bottom - work.top);
    metrics_ = metrics;
    return metrics;
}

bool Win32Platform::setFullScreen(bool on) {
    // False only when there is no window; asking for the state it is already in also returns true.
    if (!mainWindow_) return false;
    if (on) {
        fullScreen_.enter(mainWindow_);
    } else {
        fullScreen_.leave(mainWindow_);
    }
    return true;
}

void Win32Platform::setClassBackground(Color color) {
    // The window class keeps using its brush to erase the background, so the old one may be
    // deleted only after it has been replaced. Nothing is repainted here; invalidateAndUpdate does
    // that.
    HBRUSH brush = CreateSolidBrush(RGB(color.red, color.green, color.blue));
    const ULONG_PTR previous =
        SetClassLongPtrW(mainWindow_, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush));
    if (previous) {
        // The first one replaced is the stock white brush, which DeleteObject leaves alone.
        DeleteObject(reinterpret_cast<HGDIOBJ>(previous));
    }
}

void Win32Platform::invalidateAndUpdate() {
    // TRUE has the background erased with the class brush, and UpdateWindow paints at once instead
    // of waiting for the message loop.
    InvalidateRect(mainWindow_, nullptr, TRUE);
    UpdateWindow(mainWindow_);
}

const Icon* Win32Platform::windowIcon(IconSize size) {
    auto shown = reinterpret_cast<HICON>(SendMessageW(mainWindow_, WM_GETICON, iconKind(size), 0));
    if (!shown) {
        return nullptr;
    }
    // The system knows only handles, so the Icon object is looked up among those given to
    // setWindowIcon; a handle not among them gives null.
    for (const auto& [handle, icon] : windowIcons_) {
        if (handle == shown) {
            return icon;
        }
    }
    return nullptr;
}

void Win32Platform::setWindowIcon(IconSize size, const Icon* icon) {
    HICON handle = iconHandle(icon);
    bool known = false;
    for (const auto& entry : windowIcons_) {
        known = known || entry.first == handle;
    }
    if (handle && !known) {
        // Only the pointer is kept, so the Icon has to stay alive as long as windowIcon may return
        // it. A shared icon loaded twice has the same handle both times, and the object seen first
        // is then the one returned.
        windowIcons_.emplace_back(handle, icon);
    }
    // A null handle takes the icon away.
    SendMessageW(mainWindow_, WM_SETICON, iconKind(size), reinterpret_cast<LPARAM>(handle));
}

void Win32Platform::createControl(const ControlDescription& description) {
    const WindowStyles styles = controlStyles(description);
    Control& entry = controls_[description.id];
    entry.kind = description.kind;
    entry.style = description.style;
    // For a child window the menu argument is the control's id, which comes back in the low word
    // of WM_COMMAND. If creation fails, entry.window is null and control() treats the id as
    // unknown.
    entry.window = CreateWindowExW(
        styles.extendedStyle, wideFromUtf8(description.className).c_str(),
        wideDisplayText(description.text).c_str(), styles.style, description.x, description.y,
        description.width, description.height, mainWindow_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(description.id)), instance_, nullptr);
    if (description.style & ControlStyle::EndEllipsis) captionTip_.create(mainWindow_, instance_);
    // The control was created with logical coordinates; this puts it at the device ones, without
    // repainting.
    if (!scale_.unscaled() && entry.window) {
        MoveWindow(entry.window, scale_.toDevice(description.x), scale_.toDevice(description.y),
                   scale_.toDevice(description.width), scale_.toDevice(description.height), FALSE);
    }
    if (description.imageId != 0) {
        // The returned image is dropped: for a control that could not be made, it is the new
        // bitmap itself, which is freed that way.
        setControlImage(description.id, loadBitmap(description.imageId));
    }
}

Win32Platform::Control* Win32Platform::control(int id) {
    const auto found = controls_.find(id);
    return found == controls_.end() || !found->second.window ? nullptr : &found->second;
}

void Win32Platform::setControlText(int id, std::string_view text) {
    if (Control* entry = control(id)) {
        const bool oneLine = (entry->style & ControlStyle::EndEllipsis) != 0;
        // The tip gets exactly the text the control is given, which the ellipsis may cut.
        const std::wstring shown = wideDisplayText(text, oneLine);
        SetWindowTextW(entry->window, shown.c_str());
        if (oneLine) captionTip_.setText(shown);
    }
}

ImagePtr Win32Platform::setControlImage(int id, ImagePtr image) {
    Control* entry = control(id);
    if (!entry) {
        return image;  // no such control: the image stays with the caller
    }
    // Static controls and buttons take images through different messages, but both return the
    // handle shown before.
    const UINT message = entry->kind == ControlKind::Static ? STM_SETIMAGE : BM_SETIMAGE;
    const auto previous = reinterpret_cast<HBITMAP>(SendMessageW(
        entry->window, message, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmapHandle(image.get()))));
    ImagePtr handedBack = std::move(entry->shownImage);
    // The control hands back the bitmap it showed: ours, unless it had shown a copy of it,
    // which is then freed here while ours goes back to the caller.
    if (previous && handedBack && previous != bitmapHandle(handedBack.get())) {
        DeleteObject(previous);
    }
    // Stored only once the control has switched, and kept while it is shown, since the control
    // does not keep a bitmap given to it alive.
    entry->shownImage = std::move(image);
    return handedBack;
}

const Image* Win32Platform::controlImage(int id) {
    Control* entry = control(id);
    // The entry keeps ownership; after setControlImage swaps the image, this object belongs to
    // whoever took the returned pointer.
    return entry ? entry->shownImage.get() : nullptr;
}

void Win32Platform::showControl(int id, bool visible) {
    if (Control* entry = control(id)) {
        ShowWindow(entry->window, visible ? SW_SHOW : SW_HIDE);
    }
}

void Win32Platform::moveControl(int id, int x, int y, int width, int height, bool repaint) {
    if (Control* entry = control(id)) {
        // The edges are scaled, not the width, so that neighbours still meet. At 120 dpi, x 11 and
        // width 10 give edges 14 and 26, and a control starting at 21 starts at 26 too; a width
        // scaled by itself would be 13 and reach 27.
        const RECT place{scale_.toDevice(x), scale_.toDevice(y), scale_.toDevice(x + width),
                         scale_.toDevice(y + height)};
        MoveWindow(entry->window, place.left, place.top, place.right - place.left,
                   place.bottom - place.top, repaint);
        if (entry->style & ControlStyle::EndEllipsis) captionTip_.setPlace(place);
    }
}

ImagePtr Win32Platform::createBitmap(const BitmapHeader& header,
                                     std::span<const BitmapColor> colorTable,
                                     const std::uint8_t* bits) {
    // BITMAPINFO: the header followed by its colour table.
    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + colorTable.size_bytes());
    // With 256 colours the block is 40 + 1024 = 1064 bytes. The table has to hold as many entries
    // as the header implies, since the system reads it by the header.
    std::memcpy(info.data(), &header, sizeof(BITMAPINFOHEADER));
    if (!colorTable.empty()) {
        std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), colorTable.data(),
                    colorTable.size_bytes());
    }
    const auto* bitmapInfo = reinterpret_cast<const BITMAPINFO*>(info.data());
    HDC screen = GetDC(nullptr);
    // CBM_INIT converts the pixels into the new bitmap during the call, so neither bits nor the
    // info block is needed afterwards.
    HBITMAP bitmap = CreateDIBitmap(screen, &bitmapInfo->bmiHeader, CBM_INIT, bits, bitmapInfo,
                                    DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return ownedImage(bitmap);
}

void Win32Platform::beginCrossFade(int durationMs) {
    // Without a visible window there is nothing on the screen to fade, so the call does nothing.
    if (!mainWindow_ || !IsWindowVisible(mainWindow_)) return;
    RECT client{};
    GetClientRect(mainWindow_, &client);
    const RECT area{0, buttonHeight, client.right, client.bottom};
    const Control* picture = control(pictureControlId);
    // Captures nothing, so it can be used as a plain function; the platform comes back through
    // context, given as this in the call below.
    auto finished = [](void* context) { static_cast<Win32Platform*>(context)->finishCrossFade(); };
    std::unique_ptr<CrossFade> fade =
        CrossFade::begin(instance_, mainWindow_, picture ? picture->window : nullptr, area,
                         durationMs, fade_.get(), finished, this);
    // The running fade was lent to begin and had to live until it returned; the assignment now
    // destroys it. If begin gives null, no fade is left.
    fade_ = std::move(fade);
}

// Destroys the fade when reached through its callback, so the caller must not touch the fade after
// that.
void Win32Platform::finishCrossFade() { fade_.reset(); }

void Win32Platform::setTimer(int id, int periodMs) {
    // Repeats until killTimer; a second call with the same id replaces the first. The id comes
    // back as the Timer event's wParam and must differ from noticeTimerId, which handleMessage
    // keeps to itself.
    SetTimer(mainWindow_, static_cast<UINT_PTR>(id), static_cast<UINT>(periodMs), nullptr);
}

void Win32Platform::killTimer(int id) { KillTimer(mainWindow_, static_cast<UINT_PTR>(id)); }

void Win32Platform::postCommand(int commandId, std::intptr_t param) {
    // Returns at once; the command is handled when a message loop gets to it.
    PostMessageW(mainWindow_, WM_COMMAND, static_cast<WPARAM>(commandId), param);
}

void Win32Platform::sendCommand(int commandId, std::intptr_t param) {
    // The command is handled before this returns, so logic that calls it from an event is entered
    // again.
    SendMessageW(mainWindow_, WM_COMMAND, static_cast<WPARAM>(commandId), param);
}

void Win32Platform::postQuit(int exitCode) { PostQuitMessage(exitCode); }

int Win32Platform::runMessageLoop() {
    MSG message{};
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop. After WM_QUIT,
    // wParam is the exit code given to postQuit.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // A button keeps the focus when the mouse left it before the button was let go; its
        // keys still belong to the main window, which the show's keys are for.
        const bool key = message.message == WM_KEYDOWN || message.message == WM_KEYUP ||
                         message.message == WM_CHAR;
        if (key && message.hwnd != mainWindow_ && IsChild(mainWindow_, message.hwnd)) {
            // Changed before TranslateMessage, so the WM_CHAR made from the key goes to the main
            // window too.
            message.hwnd = mainWindow_;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

int Win32Platform::runModalDialog(const DialogTemplate& dialog, DialogProcedure& procedure) {
    // The main window is the owner and so is disabled while the dialog runs. The dialog has a
    // message loop of its own, which still delivers the main window's timers and posted commands
    // but does not redirect keys as runMessageLoop does.
    return runDialog(instance_, mainWindow_, dialog, procedure);
}

bool Win32Platform::askYesNo(std::string_view text, std::string_view caption) {
    // A box that can't be shown returns 0, which counts as no.
    return MessageBoxW(mainWindow_, wideDisplayText(text).c_str(), wideDisplayText(caption).c_str(),
                       MB_YESNO) == IDYES;
}

void Win32Platform::reportFailure(std::string_view text, std::string_view caption) {
    // The main window, if made, is hidden: the box stands on its own.
    MessageBoxW(nullptr, wideFromUtf8(text).c_str(), wideFromUtf8(caption).c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

WaveOpenResult Win32Platform::openWaveDevice(const WaveFormat& format, WaveCallback& callback,
                                             std::unique_ptr<WaveDevice>& device) {
    return openWaveOut(format, callback, device);
}

// A case that breaks has filled event and reaches the procedure at the end; a case that returns
// keeps the message from the logic.
LRESULT Win32Platform::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowEvent event;
    switch (message) {
    case WM_SETFOCUS:
        event.message = WindowMessage::SetFocus;
        break;
    case WM_KILLFOCUS:
        event.message = WindowMessage::KillFocus;
        break;
    case WM_CLOSE:
        event.message = WindowMessage::Close;
        break;
    case WM_KEYDOWN:
        event.message = WindowMessage::KeyDown;
        event.wParam = wParam;  // the virtual-key code
        break;
    // Bit 29 of lParam says that Alt is down; F10 arrives as this message too, without it. Other
    // combinations, such as Alt+F4, must reach the default handling to keep working.
    case WM_SYSKEYDOWN:
        // Alt+Enter is the Windows way to full screen and back: the full-screen key's work.
        if (wParam != VK_RETURN || (lParam & (1 << 29)) == 0) {
            return DefWindowProcW(window, message, wParam, lParam);
        }
        event.message = WindowMessage::KeyDown;
        event.wParam = KeyCode::F11;
        break;
    case WM_SYSCHAR:
        if (wParam == VK_RETURN) return 0;  // no beep for Alt+Enter
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_DPICHANGED: {
        // Moved to a monitor of another scale: the system suggests the place; the layout
        // then sizes the window and the slide for the new scale.
        scale_ = DpiScale(HIWORD(wParam));
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        // scale_ is changed before this, because the move and the event below can both lead to
        // code that converts with it.
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        event.message = WindowMessage::DisplayChange;
        break;
    }
    case WM_DISPLAYCHANGE:
        event.message = WindowMessage::DisplayChange;
        break;
    case WM_COMMAND: {
        event.message = WindowMessage::Command;
        event.wParam = wParam;
        // A control's notification carries the control's window; the logic sees 0 there and
        // the posted or sent value otherwise.
        const Control* sender = control(LOWORD(wParam));
        // Both the id and the handle have to match, so a posted command whose number equals a
        // control's id still keeps its param.
        const bool fromControl = sender && reinterpret_cast<LPARAM>(sender->window) == lParam;
        event.lParam = fromControl ? 0 : lParam;
        break;
    }
    case WM_TIMER:
        // SetTimer repeats, so the timer is stopped on its first tick; the logic never sees it.
        if (wParam == noticeTimerId) {
            KillTimer(window, noticeTimerId);
            notice_.clear();
            showTitle();
            return 0;
        }
        event.message = WindowMessage::Timer;
        event.wParam = wParam;
        break;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // Without a procedure, or when it declines, the system's handling applies: for WM_CLOSE that
    // destroys the window.
    if (!procedure_ || procedure_->windowProc(event) == WindowResult::DefaultProcessing) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return 0;
}

}  // namespace slideshow::win32
