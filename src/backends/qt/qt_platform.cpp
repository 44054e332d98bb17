#include "backends/qt/qt_platform.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <array>
#include <cstdio>
#include <utility>
#include <string>

#include "backends/qt/control_widgets.h"
#include "backends/qt/qt_text.h"
#include "backends/qt/dialog_window.h"
#include "backends/qt/embedded_resources.h"
#include "backends/qt/file_bytes.h"
#include "backends/qt/folder_listing.h"
#include "backends/qt/qt_image.h"
#include "backends/qt/sdl_library.h"
#include "backends/qt/sdl_wave_device.h"
#include "show/window_constants.h"

namespace slideshow {
namespace {

const QEvent::Type commandEventType = static_cast<QEvent::Type>(QEvent::User + 1);
const QEvent::Type quitEventType = static_cast<QEvent::Type>(QEvent::User + 2);

class CommandEvent final : public QEvent {
public:
    CommandEvent(int id, std::intptr_t param) : QEvent(commandEventType), id(id), param(param) {}
    int id;
    std::intptr_t param;
};

class QuitEvent final : public QEvent {
public:
    explicit QuitEvent(int code) : QEvent(quitEventType), code(code) {}
    int code;
};

// The grey of the button row's text, as the face of the classic controls around it.
void paintAsButtonFace(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor(QRgb{classicFaceRgb}));
    palette.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

// Posted events are delivered here in the order they were posted, on the GUI thread.
class QtPlatform::EventSink final : public QObject {
public:
    explicit EventSink(QtPlatform& platform) : platform_(platform) {}

    bool event(QEvent* event) override {
        if (event->type() == commandEventType) {
            auto* command = static_cast<CommandEvent*>(event);
            platform_.sendCommand(command->id, command->param);
            return true;
        }
        if (event->type() == quitEventType) {
            QCoreApplication::exit(static_cast<QuitEvent*>(event)->code);
            return true;
        }
        return QObject::event(event);
    }

private:
    QtPlatform& platform_;
};

QtPlatform::QtPlatform() : sink_(std::make_unique<EventSink>(*this)) {
    // Only the quit request ends the program, not the last window going away.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

QtPlatform::~QtPlatform() {
    controls_.reset();
    window_.reset();
    // Every wave device has been closed by now: the player goes before the platform.
    const SdlAudioFunctions* sdl = loadedSdlAudio();
    if (sdl != nullptr && sdl->wasInit(SDL_INIT_AUDIO) != 0) sdl->quitSubSystem(SDL_INIT_AUDIO);
}

void QtPlatform::registerMainWindowClass(const MainWindowClass& windowClass) {
    className_ = windowClass.className;
    procedure_ = windowClass.procedure;
    classIcon_ = windowClass.largeIcon;
}

bool QtPlatform::createMainWindow(std::string_view className, std::string_view title, int x,
                                  int y, int width, int height) {
    if (className != className_ || window_) return false;
    window_ = std::make_unique<MainWindow>(procedure_);
    controls_ = std::make_unique<ControlSet>(
        window_.get(),
        [this](int id) { sendCommand(id, 0); },
        [](int) {});
    window_->setWindowTitle(toQString(title));
    if (auto* icon = dynamic_cast<const QtIcon*>(classIcon_)) window_->setWindowIcon(icon->icon());
    moveWindow(x, y, width, height, false);
    return true;
}

CarriedPackage QtPlatform::findCarriedPackage() { return readCarriedPackage(); }

FileOpenResult QtPlatform::openFile(std::string_view path, FileBytesPtr& file) {
    return readFileBytes(path, file);
}

FileOpenResult QtPlatform::openWholeFile(std::string_view path, FileBytesPtr& file) {
    return readFileBytes(path, file, false);
}

FileOpenResult QtPlatform::listFolder(std::string_view path, FolderListing& entries) {
    return listFolderEntries(path, entries);
}

std::optional<std::span<const std::uint8_t>> QtPlatform::findResource(std::string_view type, int id) {
    auto bytes = findEmbeddedResource(type, id);
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

ImagePtr QtPlatform::loadBitmap(int id) {
    auto bytes = findEmbeddedResource(bitmapResourceType, id);
    return bytes.empty() ? nullptr : imageFromBmpFile(bytes);
}

IconPtr QtPlatform::loadIcon(int id) {
    auto bytes = findEmbeddedResource(iconResourceType, id);
    return bytes.empty() ? nullptr : iconFromIcoFile(bytes);
}

void QtPlatform::setWindowTitle(std::string_view title) {
    if (window_) window_->setWindowTitle(toQString(title));
}

void QtPlatform::showWindow() {
    if (!window_) return;
    window_->showNormal();
    // Moved to a screen of another size or scale: the show is laid out again for it.
    if (QWindow* handle = window_->windowHandle(); handle && !screenWatched_) {
        screenWatched_ = true;
        QObject::connect(handle, &QWindow::screenChanged, window_.get(),
                         [this] { window_->deliver({WindowMessage::DisplayChange, 0, 0}); });
    }
    window_->raise();
    window_->activateWindow();
}

void QtPlatform::setFocus() {
    if (!window_) return;
    // While a modal dialog or question is open the main window is disabled on Windows and
    // can't take the focus; Qt only blocks its input, so the call is refused here.
    if (QApplication::activeModalWidget()) return;
    // After the start-up activation this never takes the front from another application:
    // the window is activated only while the program itself is active, so a clip's
    // returning buffers don't pull it forward.
    if (!activatedOnce_ || QGuiApplication::applicationState() == Qt::ApplicationActive) {
        window_->activateWindow();
        activatedOnce_ = true;
    }
    window_->setFocus(Qt::OtherFocusReason);
}

void QtPlatform::moveWindow(int x, int y, int width, int height, bool repaint) {
    if (!window_ || window_->isFullScreen()) return;
    const std::array<int, 4> asked{x, y, width, height};
    // Leaving full screen has put the window back where this same request put it.
    const bool restored = std::exchange(restoring_, false) && asked == lastMove_;
    lastMove_ = asked;
    if (restored) {
        if (repaint) window_->repaint();
        return;
    }
    const SystemMetrics metrics = systemMetrics();
    const int clientWidth = std::max(1, width - 2 * metrics.dialogFrameWidth);
    const int clientHeight =
        std::max(1, height - 2 * metrics.dialogFrameHeight - metrics.captionHeight);
    window_->setFixedSize(clientWidth, clientHeight);
    window_->move(x, y);  // a top-level widget's position is that of its frame
    if (repaint) window_->repaint();
}

ClientSize QtPlatform::clientSize() {
    if (!window_) return {};
    return {window_->width(), window_->height()};
}

SystemMetrics QtPlatform::systemMetrics() {
    SystemMetrics metrics;
    QScreen* screen = window_ && window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        metrics.screenWidth = screen->geometry().width();
        metrics.screenHeight = screen->geometry().height();
        // The work area counted from the screen's corner, as the window's position is.
        const QRect work = screen->availableGeometry();
        metrics.workAreaX = work.x() - screen->geometry().x();
        metrics.workAreaY = work.y() - screen->geometry().y();
        metrics.workAreaWidth = work.width();
        metrics.workAreaHeight = work.height();
    }
    // The window manager's frame is only known once the window is shown, and may change
    // with it. The layout needs the same sizes on every call, so the style's title bar height
    // stands in for the whole frame; the client area is then exactly what the layout asks.
    metrics.captionHeight = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return metrics;
}

double QtPlatform::deviceScale() {
    if (window_) return window_->devicePixelRatioF();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

bool QtPlatform::setFullScreen(bool on) {
    if (!window_) return false;
    if (on) {
        if (!window_->isFullScreen()) savedGeometry_ = window_->geometry();
        // The fixed size would keep the window from growing to the screen.
        window_->setMinimumSize(0, 0);
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window_->showFullScreen();
    } else {
        // Back to the geometry it had; the layout that follows asks for that same place.
        window_->showNormal();
        window_->setFixedSize(savedGeometry_.size());
        window_->setGeometry(savedGeometry_);
        restoring_ = true;
    }
    return true;
}

void QtPlatform::setClassBackground(Color color) {
    if (window_) window_->setBackground(QColor(color.red, color.green, color.blue));
}

void QtPlatform::invalidateAndUpdate() {
    if (window_) window_->repaint();
}

const Icon* QtPlatform::windowIcon(IconSize size) {
    return size == IconSize::Large ? largeIcon_ : smallIcon_;
}

void QtPlatform::setWindowIcon(IconSize size, const Icon* icon) {
    (size == IconSize::Large ? largeIcon_ : smallIcon_) = icon;
    // Qt has one icon per window: it shows the one set last.
    if (!window_) return;
    auto* qtIcon = dynamic_cast<const QtIcon*>(icon);
    if (qtIcon && qtIcon->icon().cacheKey() != window_->windowIcon().cacheKey()) {
        window_->setWindowIcon(qtIcon->icon());
    }
}

void QtPlatform::createControl(const ControlDescription& description) {
    if (!controls_) return;
    ImagePtr image = description.imageId != 0 ? loadBitmap(description.imageId) : nullptr;
    const QRect geometry(description.x, description.y, description.width, description.height);
    QWidget* widget = controls_->create(description, geometry, std::move(image));
    // The main window keeps the keyboard: a clicked button does not take it, so keys always
    // reach the window procedure.
    widget->setFocusPolicy(Qt::NoFocus);
    if (description.kind == ControlKind::Static && !(description.style & ControlStyle::Bitmap)) {
        paintAsButtonFace(widget);
    }
}

void QtPlatform::setControlText(int id, std::string_view text) {
    if (controls_) controls_->setText(id, text);
}

ImagePtr QtPlatform::setControlImage(int id, ImagePtr image) {
    return controls_ ? controls_->setImage(id, std::move(image)) : nullptr;
}

const Image* QtPlatform::controlImage(int id) { return controls_ ? controls_->image(id) : nullptr; }

void QtPlatform::showControl(int id, bool visible) {
    if (controls_) controls_->show(id, visible);
}

void QtPlatform::moveControl(int id, int x, int y, int width, int height, bool repaint) {
    if (!controls_) return;
    controls_->move(id, QRect(x, y, std::max(0, width), std::max(0, height)));
    if (repaint) {
        if (QWidget* widget = controls_->widget(id)) widget->repaint();
    }
}

ImagePtr QtPlatform::createBitmap(const BitmapHeader& header, std::span<const BitmapColor> colorTable,
                                  const std::uint8_t* bits) {
    return imageFromDib(header, colorTable, bits);
}

void QtPlatform::beginCrossFade(int durationMs) {
    if (!window_ || !window_->isVisible()) return;
    // The picture of the area taken now includes a fade still running, so nothing jumps.
    const QRect area(0, buttonHeight, window_->width(), window_->height() - buttonHeight);
    if (area.isEmpty()) return;
    auto* fade = new CrossFade(window_.get(), area, durationMs);
    finishCrossFade();
    fade_ = fade;
}

void QtPlatform::finishCrossFade() {
    delete fade_.data();
}

void QtPlatform::setTimer(int id, int periodMs) {
    if (window_) window_->startTimer(id, periodMs);
}

void QtPlatform::killTimer(int id) {
    if (window_) window_->stopTimer(id);
}

void QtPlatform::postCommand(int commandId, std::intptr_t param) {
    QCoreApplication::postEvent(sink_.get(), new CommandEvent(commandId, param));
}

void QtPlatform::sendCommand(int commandId, std::intptr_t param) {
    if (window_) {
        window_->deliver({WindowMessage::Command, static_cast<std::uintptr_t>(commandId), param});
    }
}

void QtPlatform::postQuit(int exitCode) {
    QCoreApplication::postEvent(sink_.get(), new QuitEvent(exitCode));
}

int QtPlatform::runMessageLoop() { return QApplication::exec(); }

int QtPlatform::runModalDialog(const DialogTemplate& dialog, DialogProcedure& procedure) {
    QtDialogWindow window(window_.get(), dialog, procedure, [this](int id) { return loadBitmap(id); });
    return window.run();
}

bool QtPlatform::askYesNo(std::string_view text, std::string_view caption) {
    QMessageBox box(QMessageBox::NoIcon, toQString(caption), toQString(text),
                    QMessageBox::Yes | QMessageBox::No, window_.get());
    return box.exec() == QMessageBox::Yes;
}

void QtPlatform::reportFailure(std::string_view text, std::string_view) {
    // A Linux program says what went wrong on standard error, named by the program's name.
    const std::string line = "slideshow: " + std::string(text) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void QtPlatform::noteWithoutSound(std::string_view text) {
    const std::string line = "slideshow: " + std::string(text) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

WaveOpenResult QtPlatform::openWaveDevice(const WaveFormat& format, WaveCallback& callback,
                                          std::unique_ptr<WaveDevice>& device) {
    return SdlWaveDevice::open(format, callback, device);
}

}  // namespace slideshow
