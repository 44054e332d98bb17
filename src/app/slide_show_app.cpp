#include "app/slide_show_app.h"

#include <array>
#include <string>
#include <utility>

#include "settings/dialog_template.h"
#include "settings/settings_dialog.h"
#include "show/folder_show.h"
#include "show/package_resource.h"
#include "show/window_constants.h"
#include "sound/sound_commands.h"

namespace slideshow {

namespace {

constexpr std::string_view className = "Vornik CompanySlideShow";
constexpr std::string_view initialTitle = "SlideShow";
// A bare player started without a show: on Windows it is started from Explorer, where a show
// comes to it by opening a .show file with it or dropping one on it.
#if defined(_WIN32)
constexpr const char* noShowText =
    "This player has no show of its own. Open a .show file with it, or drop a .show file or a "
    "folder of pictures on it.";
#else
constexpr const char* noShowText = "no show to play: name a show package or a folder of "
                                   "pictures on the command line";
#endif
constexpr int firstIconId = 106;
constexpr int secondIconId = 115;
constexpr int playingBitmapId = 107;
constexpr int stoppedBitmapId = 108;
constexpr int previousBitmapId = 109;
constexpr int nextBitmapId = 110;
constexpr int settingsBitmapId = 111;
constexpr int placeholderBitmapId = 125;
// The icon stays for five ticks and switches on the sixth.
constexpr int ticksPerIconFrame = 5;

using namespace ControlStyle;

// Created in this order. Positions are cells of the button row: the play/stop button in cell
// 0, the placeholder over cells 1 and 2 (where previous and next lie hidden), settings in cell
// 3, the caption from cell 4 to the right edge (widened by the layout).
constexpr std::array<ControlDescription, 7> childControls{{
    {pictureControlId, ControlKind::Static, "static", "", 0, Visible | Bitmap, 0, 0, 0, 0},
    {playStopButtonId, ControlKind::PushButton, "BUTTON", "", 0, Visible | Bitmap, 0, 0,
     buttonWidth, buttonHeight},
    {previousButtonId, ControlKind::PushButton, "BUTTON", "", 0, Bitmap, buttonWidth, 0,
     buttonWidth, buttonHeight},
    {navigationPlaceholderId, ControlKind::Static, "STATIC", "", 0, Visible | Bitmap,
     buttonWidth, 0, 2 * buttonWidth, buttonHeight},
    {nextButtonId, ControlKind::PushButton, "BUTTON", "", 0, Bitmap, 2 * buttonWidth, 0,
     buttonWidth, buttonHeight},
    {settingsButtonId, ControlKind::PushButton, "BUTTON", "", 0, Visible | Bitmap,
     3 * buttonWidth, 0, buttonWidth, buttonHeight},
    {captionControlId, ControlKind::Static, "STATIC", "", 0, Visible | AlignRight | EndEllipsis,
     4 * buttonWidth, 0, buttonWidth, buttonHeight},
}};

// Bytes the program made itself, such as a folder's package.
class HeldBytes final : public FileBytes {
public:
    explicit HeldBytes(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::span<const std::uint8_t> bytes() const override { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

SlideShowApp::SlideShowApp(Platform& platform) : platform(platform), theShow(platform) {}

SlideShowApp::SlideShowApp(Platform& platform, std::unique_ptr<PcmSource> source)
    : platform(platform), theShow(platform, std::move(source)) {}

bool SlideShowApp::makeMainWindow() {
    platform.initCommonControls();
    firstIcon = platform.loadIcon(firstIconId);
    secondIcon = platform.loadIcon(secondIconId);
    platform.registerMainWindowClass({className, firstIcon.get(), this});
    if (!platform.createMainWindow(className, initialTitle, 0, 0, 300, 300)) {
        platform.reportFailure("cannot make the main window", initialTitle);
        return false;
    }
    return true;
}

bool SlideShowApp::initInstance(std::string_view commandLine) {
    if (!makeMainWindow()) return false;
    if (!packagePrepared) preparePackage(commandLine);
    if (!package) {
        platform.reportFailure(packageFailure, initialTitle);
        return false;
    }
    startShow([this] { theShow.initFromPackage(package->package, package->source.get()); });
    return true;
}

bool SlideShowApp::initFromSource(PackageSource& source, std::string_view name) {
    if (!makeMainWindow()) return false;
    SourceRefusal refusal = SourceRefusal::none;
    std::uint32_t declaredSize = 0;
    std::optional<LazyPackage> lazy = LazyPackage::open(source, refusal, declaredSize);
    if (!lazy) {
        platform.reportFailure(sourceRefusalText(name, refusal, source.size(), declaredSize),
                               initialTitle);
        return false;
    }
    startShow([this, &lazy] { theShow.initFromSource(std::move(*lazy)); });
    return true;
}

template <typename Init> void SlideShowApp::startShow(Init initShow) {
    loadImages();
    createControls();
    initShow();
    platform.setWindowTitle(std::string(theShow.title()));
    giveControlsImages();
    platform.showWindow();
    platform.setFocus();
    platform.setTimer(timerId, timerPeriodMs);
}

void SlideShowApp::preparePackage(std::string_view commandLine) {
    packagePrepared = true;
    package = choosePackage(commandLine, packageFailure);
    if (package) theShow.prefetchFirstPicture(package->package);
}

std::optional<SelectedPackage> SlideShowApp::choosePackage(std::string_view commandLine,
                                                           std::string& failure) {
    if (!commandLine.empty()) {
        FileBytesPtr file;
        const FileOpenResult opened = platform.openFile(commandLine, file);
        if (opened == FileOpenResult::IsFolder) return chooseFolder(commandLine, failure);
        if (opened != FileOpenResult::Opened || !file) {
            failure = openFailureText(commandLine, opened);
            return std::nullopt;
        }
        auto accepted = acceptNamedPackage(file->bytes(), commandLine, failure, file->fileSize());
        if (!accepted) return std::nullopt;
        return SelectedPackage{std::move(file), *accepted, nullptr};
    }

    // A package appended to the executable is the show it was made to carry: when it can't
    // be read, the program says so rather than play another show.
    CarriedPackage carried = platform.findCarriedPackage();
    const std::string executable =
        carried.executablePath.empty() ? std::string("the program's own file") : carried.executablePath;
    switch (carried.state) {
    case CarriedPackage::State::Found: {
        if (!carried.bytes) break;
        auto accepted = acceptNamedPackage(carried.bytes->bytes(), executable, failure);
        if (!accepted) return std::nullopt;
        return SelectedPackage{std::move(carried.bytes), *accepted, nullptr};
    }
    case CarriedPackage::State::Damaged:
        failure = executable + " is a damaged show package: its trailer names more bytes " +
                  "than lie in front of it";
        return std::nullopt;
    case CarriedPackage::State::Unreadable:
        failure = openFailureText(executable, carried.openResult);
        return std::nullopt;
    case CarriedPackage::State::None:
    case CarriedPackage::State::Trailing:
        break;
    }

    const auto resource = platform.findResource(packageResourceType, packageResourceId);
    if (!resource && carried.state == CarriedPackage::State::Trailing) {
        // Bytes after the program's end without a package's trailer: a show executable that
        // was cut short or added to on its way, not a bare player.
        failure = executable + " is a damaged show executable: the " +
                  std::to_string(carried.extraBytes) +
                  " bytes after the program are no show; get the show again";
        return std::nullopt;
    }
    if (!resource) {
        failure = noShowText;
        return std::nullopt;
    }
    auto accepted = acceptNamedPackage(*resource, "the built-in show", failure);
    if (!accepted) return std::nullopt;
    return SelectedPackage{nullptr, *accepted, nullptr};
}

std::optional<SelectedPackage> SlideShowApp::chooseFolder(std::string_view path,
                                                          std::string& failure) {
    std::optional<FolderShow> folder = openFolderShow(platform, path, failure);
    if (!folder) return std::nullopt;
    auto file = std::make_unique<HeldBytes>(std::move(folder->package));
    auto accepted = acceptNamedPackage(file->bytes(), path, failure);
    if (!accepted) return std::nullopt;
    return SelectedPackage{std::move(file), *accepted, std::move(folder->source)};
}

void SlideShowApp::loadImages() {
    playingImage = platform.loadBitmap(playingBitmapId);
    sparePlayStopImage = platform.loadBitmap(stoppedBitmapId);
    // Taken while the members still own the bitmaps. The pointers stay behind as identities to
    // compare when ownership moves to the button.
    playingLook = playingImage.get();
    stoppedLook = sparePlayStopImage.get();
    previousImage = platform.loadBitmap(previousBitmapId);
    nextImage = platform.loadBitmap(nextBitmapId);
    settingsImage = platform.loadBitmap(settingsBitmapId);
    placeholderImage = platform.loadBitmap(placeholderBitmapId);
}

// Must run before giveControlsImages, which addresses the controls by id.
void SlideShowApp::createControls() {
    for (const ControlDescription& description : childControls) platform.createControl(description);
}

void SlideShowApp::giveControlsImages() {
    // The controls own these images from now on; the bitmaps they showed before were none.
    platform.setControlImage(navigationPlaceholderId, std::move(placeholderImage));
    // The button starts with the playing look while the stopped one waits in sparePlayStopImage,
    // so the first toggle stops the show.
    platform.setControlImage(playStopButtonId, std::move(playingImage));
    platform.setControlImage(previousButtonId, std::move(previousImage));
    platform.setControlImage(nextButtonId, std::move(nextImage));
    platform.setControlImage(settingsButtonId, std::move(settingsImage));
}

WindowResult SlideShowApp::mainWindowProc(const WindowEvent& event) {
    switch (event.message) {
    case WindowMessage::SetFocus:
        hasFocus = true;
        return WindowResult::DefaultProcessing;
    case WindowMessage::KillFocus:
        hasFocus = false;
        return WindowResult::DefaultProcessing;
    case WindowMessage::Close:
        requestQuit();
        return WindowResult::DefaultProcessing;
    case WindowMessage::KeyDown:
        onKey(event.wParam);
        return WindowResult::Handled;
    case WindowMessage::Command:
        onCommand(event.wParam, event.lParam);
        return WindowResult::Handled;
    case WindowMessage::Timer:
        if (event.wParam == timerId) timerStep();
        return WindowResult::DefaultProcessing;
    case WindowMessage::DisplayChange:
        theShow.screenChanged();
        return WindowResult::Handled;
    case WindowMessage::Other:
        break;
    }
    return WindowResult::DefaultProcessing;
}

// Serves clicks, the commands onKey makes up, and the sound commands. Only CmdBufferDone reads
// param, so callers pass 0 for the buttons.
void SlideShowApp::onCommand(std::uintptr_t command, std::intptr_t param) {
    // The whole value is compared, so only a plain click (notification code 0) counts.
    switch (command) {
    case playStopButtonId:
        togglePlayStop();
        break;
    case previousButtonId:
        theShow.previousSlide(false);
        break;
    case nextButtonId:
        theShow.nextSlide(false);
        break;
    case settingsButtonId: {
        // The dialog can live on the stack because a modal call returns only when it has closed;
        // the focus is then taken back below.
        SettingsDialog dialog(theShow, platform);
        platform.runModalDialog(settingsDialogTemplate(), dialog);
        break;
    }
    case CmdBufferDone:
        theShow.onBufferDone(reinterpret_cast<WaveHeader*>(param));
        break;
    case CmdSoundOff:
        theShow.setSoundEnabled(false);
        break;
    // Unknown commands return here, before the focus is touched.
    default:
        return;
    }
    // A click gave the focus to the button; taking it back keeps the countdown running.
    platform.setFocus();
}

void SlideShowApp::onKey(std::uintptr_t key) {
    // A key ends a running cross-fade at once, then does what it always does.
    platform.finishCrossFade();
    // The keys work as the buttons do, whether the show plays or not (the buttons for
    // previous and next are only shown while it is stopped).
    switch (key) {
    case KeyCode::Space:
    case KeyCode::Return:
        onCommand(playStopButtonId, 0);
        break;
    case KeyCode::Right:
    case KeyCode::PageDown:
        onCommand(nextButtonId, 0);
        break;
    case KeyCode::Left:
    case KeyCode::PageUp:
        onCommand(previousButtonId, 0);
        break;
    case KeyCode::Home:
        theShow.firstSlide();
        break;
    case KeyCode::End:
        theShow.lastSlide();
        break;
    case KeyCode::letter('S'):
        onCommand(settingsButtonId, 0);
        break;
    case KeyCode::F11:
    case KeyCode::letter('F'):
        switchFullScreen(!theShow.fullScreen());
        break;
    case KeyCode::Escape:
        // Leaves full screen; outside it, Escape does nothing.
        if (theShow.fullScreen()) switchFullScreen(false);
        break;
    default:
        break;  // every other key does nothing
    }
}

void SlideShowApp::switchFullScreen(bool on) {
    // The platform changes the window first, so that the layout works on the new screen.
    if (!platform.setFullScreen(on)) return;
    theShow.setFullScreen(on);
    platform.setFocus();
}

// Each branch hides controls before showing those that share their cells, so the placeholder and
// the previous and next buttons don't overlap. First toggle: the button shows playingLook, the
// else branch runs and stops the show, and the swap puts stoppedLook on the button. The second
// takes the first branch and plays again.
void SlideShowApp::togglePlayStop() {
    // The state is read from the button's look, not from the show's flag.
    if (platform.controlImage(playStopButtonId) == stoppedLook) {
        platform.showControl(previousButtonId, false);
        platform.showControl(nextButtonId, false);
        platform.showControl(navigationPlaceholderId, true);
        theShow.setPlaying(true);
    } else {
        platform.showControl(navigationPlaceholderId, false);
        platform.showControl(previousButtonId, true);
        platform.showControl(nextButtonId, true);
        theShow.setPlaying(false);
    }
    // The call hands back the image it replaces, which becomes the new spare, so each bitmap keeps
    // one owner. It comes after the test above, which needs the old look.
    sparePlayStopImage = platform.setControlImage(playStopButtonId, std::move(sparePlayStopImage));
}

void SlideShowApp::timerStep() {
    // Without the focus the countdown stands still, unless the show asks to play on.
    if (hasFocus || theShow.playsWithoutFocus()) theShow.tick();
    if (++iconTickCount > ticksPerIconFrame) {
        iconTickCount = 0;
        const Icon* next =
            platform.windowIcon(IconSize::Large) == firstIcon.get() ? secondIcon.get() : firstIcon.get();
        platform.setWindowIcon(IconSize::Large, next);
        platform.setWindowIcon(IconSize::Small, next);
    }
}

void SlideShowApp::requestQuit() {
    if (quitPosted) return;
    // Set before the platform calls, so a further request, even one arriving during them, returns
    // at once.
    quitPosted = true;
    platform.killTimer(timerId);
    platform.postQuit(0);
}

// The app stays on this stack frame until the message loop returns, which keeps the window's
// procedure, icons and package alive throughout. A failed start never enters the loop.
int runSlideShow(Platform& platform, std::string_view commandLine) {
    SlideShowApp app(platform);
    if (!app.initInstance(commandLine)) return 1;
    return platform.runMessageLoop();
}

}  // namespace slideshow
