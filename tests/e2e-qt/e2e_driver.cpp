// The Linux player with a test script attached: the same program, started the same way, with
// a scenario that looks at its windows and works its controls from inside the event loop.
//
//   SLIDESHOW_E2E_SCENARIO  look | settings | listen | clicks | keys | fullscreen | fade
//   SLIDESHOW_E2E_OUT       folder for report.txt and the screenshots
//   SLIDESHOW_E2E_WAIT_MS   look: longest wait for the next slide; listen: least time to
//                           listen (it goes on until the sound device has been closed)
//   SLIDESHOW_E2E_CHOICE    settings: the radio button to click (default "center")
//
// report.txt gets one "key=value" line per observation.

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "backends/qt/qt_platform.h"
#include "players/qt/qt_player_main.h"

namespace {

// When main began, for the time to the first slide.
std::chrono::steady_clock::time_point processStart;

using slideshow::MainWindow;
using slideshow::QtPlatform;

std::string env(const char* name, const char* fallback = "") {
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

class Script {
public:
    explicit Script(QtPlatform& platform)
        : platform_(platform),
          out_(env("SLIDESHOW_E2E_OUT", ".")),
          report_(out_ + "/report.txt"),
          waitMs_(std::atoi(env("SLIDESHOW_E2E_WAIT_MS", "1500").c_str())) {}

    void start() {
        clock_.start();
        report("started", "1");
        // The event loop starts once the first slide is placed and the window shown.
        const auto sinceStart = std::chrono::steady_clock::now() - processStart;
        report("shown_after_ms", std::to_string(
            std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count()));
        const std::string scenario = env("SLIDESHOW_E2E_SCENARIO", "look");
        if (scenario == "look") {
            after(200, [this] { look(); });
        } else if (scenario == "settings") {
            after(200, [this] { openSettings([this] { workDialog(); }); });
        } else if (scenario == "clicks") {
            after(200, [this] { openSettings([this] { clickEveryControl(); }); });
        } else if (scenario == "keys") {
            after(200, [this] { pressKeys(); });
        } else if (scenario == "fullscreen") {
            after(200, [this] { enterFullScreen(); });
        } else if (scenario == "fade") {
            after(200, [this] { startFade(); });
        } else if (scenario == "listen") {
            after(200, [this] {
                report("caption", captionText());
                report("title", window()->windowTitle().toStdString());
            });
            after(100, [this] { listen(); });
        }
        window()->installEventFilter(&iconWatch_);
    }

private:
    // Counts the window's icon changes.
    class IconWatch final : public QObject {
    public:
        int changes = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::WindowIconChange) ++changes;
            return false;
        }
    };

    MainWindow* window() const { return platform_.mainWindow(); }

    // The caption text at the right end of the button row, and its tooltip.
    QLabel* captionLabel() { return qobject_cast<QLabel*>(window()->childAt(window()->width() - 2, 9)); }
    std::string captionText() {
        QLabel* label = captionLabel();
        return label ? label->text().toStdString() : std::string();
    }

    void after(int ms, std::function<void()> step) { QTimer::singleShot(ms, std::move(step)); }

    void report(const std::string& key, const std::string& value) {
        report_ << key << '=' << value << std::endl;
    }

    void shot(QWidget* widget, const std::string& name) {
        widget->grab().save(QString::fromStdString(out_ + "/" + name + ".png"));
    }

    void look() {
        MainWindow* w = window();
        report("title", w->windowTitle().toStdString());
        report("visible", w->isVisible() ? "1" : "0");
        report("client", std::to_string(w->width()) + "x" + std::to_string(w->height()));
        report("position", std::to_string(w->x()) + "," + std::to_string(w->y()));
        const QRect screen = w->screen()->geometry();
        report("screen", std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        report("focus", QApplication::focusWidget() == w ? "main" : "other");
        report("caption", captionText());
        report("caption_tooltip", captionLabel() ? captionLabel()->toolTip().toStdString() : "");
        shot(w, "main");
        first_ = w->grab().toImage();
        waitForChange();
    }

    // Looks every 20 ms for the next slide, for at most the wait time; the report says when
    // it came, counted from the start of the event loop, where the show's timer starts.
    void waitForChange() {
        const QImage now = window()->grab().toImage();
        if (now != first_) {
            report("changed_after_ms", std::to_string(clock_.elapsed()));
            now.save(QString::fromStdString(out_ + "/later.png"));
            closeMainWindow();
        } else if (clock_.elapsed() > waitMs_) {
            report("changed_after_ms", "none");
            closeMainWindow();
        } else {
            after(20, [this] { waitForChange(); });
        }
    }

    // Closes the window once the wait time has passed and the sound device has been closed:
    // SDL's disk driver writes to its file for as long as the device is open, so the file
    // stops growing when the clip has played out. Gives up after 45 seconds.
    void listen() {
        std::error_code error;
        const auto size = std::filesystem::file_size(env("SDL_DISKAUDIOFILE"), error);
        const std::uintmax_t now = error ? 0 : size;
        if (now != soundBytes_) {
            soundBytes_ = now;
            soundChangedAt_ = clock_.elapsed();
        }
        const bool played = soundBytes_ > 0 && clock_.elapsed() - soundChangedAt_ >= 800;
        if ((played && clock_.elapsed() >= waitMs_) || clock_.elapsed() > 45000) {
            report("listened_ms", std::to_string(clock_.elapsed()));
            closeMainWindow();
        } else {
            after(100, [this] { listen(); });
        }
    }

    template <typename T>
    T* childWithText(QWidget* parent, const QString& text) {
        for (T* child : parent->findChildren<T*>()) {
            if (child->text() == text) return child;
        }
        return nullptr;
    }

    void openSettings(std::function<void()> work) {
        // The settings button sits in the fourth cell of the button row.
        auto* button = qobject_cast<QAbstractButton*>(window()->childAt(3 * 20 + 10, 9));
        if (!button) {
            report("error", "no settings button");
            closeMainWindow();
            return;
        }
        after(300, std::move(work));
        button->click();  // returns when the dialog closes
        report("dialog_closed", "1");
        after(300, [this] {
            MainWindow* w = window();
            report("client", std::to_string(w->width()) + "x" + std::to_string(w->height()));
            report("position", std::to_string(w->x()) + "," + std::to_string(w->y()));
            shot(w, "after_settings");
            closeMainWindow();
        });
    }

    void workDialog() {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) {
            report("error", "no dialog");
            return;
        }
        report("dialog_title", dialog->windowTitle().toStdString());
        report("dialog_size", std::to_string(dialog->width()) + "x" + std::to_string(dialog->height()));
        shot(dialog, "dialog_opened");
        // The trackbars from left to right are red, green and blue; the top is full intensity.
        auto sliders = dialog->findChildren<QSlider*>();
        std::sort(sliders.begin(), sliders.end(), [](QSlider* a, QSlider* b) { return a->x() < b->x(); });
        if (sliders.size() != 3) {
            report("error", "expected three trackbars");
            return;
        }
        const int positions[3] = {0, 255, 255};  // pure red
        for (int i = 0; i < 3; ++i) {
            sliders[i]->setValue(positions[i]);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), sliders[i]->mapToGlobal(QPointF(2, 2)),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(sliders[i], &release);
        }
        const QString choice = QString::fromStdString(env("SLIDESHOW_E2E_CHOICE", "center"));
        if (auto* radio = childWithText<QRadioButton>(dialog, choice)) radio->click();
        report("focus_in_dialog", QApplication::focusWidget() == window() ? "main" : "other");
        // Longer than the show's delay: the show must not advance behind the dialog.
        after(1500, [this, dialog] {
            shot(dialog, "dialog");
            auto* ok = childWithText<QPushButton>(dialog, "OK");
            if (!ok) {
                report("error", "no OK button");
                return;
            }
            ok->click();
        });
    }

    // Clicks each control of the settings dialog where a user would, through the dialog's
    // window, so that whatever lies on top at that point gets the click; reports for each
    // control whether it answered (a box or radio button checked, an edit or trackbar
    // focused). Then cancels.
    void clickEveryControl() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            report("error", "no dialog");
            return;
        }
        const int ids[] = {1001, 1032, 1003, 1023, 1024, 1025, 1005, 1006, 1026, 1004, 1007, 1030, 1034, 1033};
        for (int id : ids) {
            auto* control = dialog->findChild<QWidget*>(QString::number(id));
            if (!control) {
                report("click_" + std::to_string(id), "missing");
                continue;
            }
            auto* button = qobject_cast<QAbstractButton*>(control);
            // A check box or radio button on its text, the others in their middle.
            const QPoint inside = button ? QPoint(std::min(24, control->width() - 2), control->height() / 2)
                                         : control->rect().center();
            const bool checkedBefore = button && button->isChecked();
            QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              control->mapTo(dialog, inside));
            QApplication::processEvents();
            bool answered = false;
            if (qobject_cast<QCheckBox*>(control)) {
                answered = button->isChecked() != checkedBefore;
            } else if (button) {
                answered = button->isChecked();
            } else {
                answered = QApplication::focusWidget() == control;
            }
            QWidget* hit = dialog->childAt(control->mapTo(dialog, inside));
            report("click_" + std::to_string(id),
                   answered ? "1" : "0 (hit " + (hit ? hit->metaObject()->className() + std::string(" ") +
                                                      hit->objectName().toStdString()
                                                : std::string("nothing")) + ")");
        }
        dialog->reject();
    }

    // Stops the show with a click on the play/stop button, then moves it with keys sent to
    // the window, as the keyboard does; a screenshot after each.
    void pressKeys() {
        MainWindow* w = window();
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 9));
        QApplication::processEvents();
        report("focus_after_click", QApplication::focusWidget() == w ? "main" : "other");
        const std::pair<Qt::Key, const char*> keys[] = {
            {Qt::Key_Right, "key_right"}, {Qt::Key_End, "key_end"},     {Qt::Key_Home, "key_home"},
            {Qt::Key_Left, "key_left"},   {Qt::Key_PageDown, "key_pagedown"}, {Qt::Key_Escape, "key_escape"},
        };
        for (const auto& [key, name] : keys) {
            QTest::keyClick(w->windowHandle(), key);
            QApplication::processEvents();
            shot(w, name);
        }
        closeMainWindow();
    }

    std::string geometry(QWidget* w) {
        const QRect g = w->frameGeometry();
        return std::to_string(g.x()) + "," + std::to_string(g.y()) + " " +
               std::to_string(g.width()) + "x" + std::to_string(g.height());
    }

    // Calls then once condition holds, looking every 20 ms; reports key=timeout and closes
    // the window when it does not within five seconds.
    void waitFor(std::function<bool()> condition, std::function<void()> then,
                 const std::string& key, int triesLeft = 250) {
        if (condition()) {
            then();
        } else if (triesLeft == 0) {
            const char* state = window()->isFullScreen() ? " full" : "";
            report(key, "timeout " + geometry(window()) + state);
            closeMainWindow();
        } else {
            after(20, [=, this] { waitFor(condition, then, key, triesLeft - 1); });
        }
    }

    // F11 fills the screen, Escape gives the window back as it was, Ctrl+Q ends the program
    // (the script then never closes the window itself).
    void enterFullScreen() {
        MainWindow* w = window();
        normal_ = geometry(w);
        report("normal", normal_);
        QTest::keyClick(w->windowHandle(), Qt::Key_F11);
        waitFor([w] { return w->isFullScreen() && w->frameGeometry() == w->screen()->geometry(); },
                [this, w] {
                    report("full", geometry(w));
                    report("frameless", w->geometry() == w->screen()->geometry() ? "1" : "0");
                    shot(w, "full");
                    QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
                    waitFor([this, w] { return !w->isFullScreen() && geometry(w) == normal_; },
                            [this, w] {
                                report("restored", geometry(w));
                                shot(w, "restored");
                                report("ctrl_q", "sent");
                                QTest::keyClick(w->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
                                after(5000, [this] {
                                    report("ctrl_q_ignored", "1");
                                    closeMainWindow();
                                });
                            },
                            "restored_" + normal_);
                },
                "full");
    }

    // The next slide by a key, a screenshot when the cross-fade is a third of the way, then
    // Escape, which ends the fade, and a screenshot after it.
    void startFade() {
        MainWindow* w = window();
        shot(w, "fade_before");
        QTest::keyClick(w->windowHandle(), Qt::Key_Right);
        QApplication::processEvents();
        report("fade_started", platform_.crossFade() ? "1" : "0");
        fadeClock_.start();
        waitForFadeMiddle();
    }

    void waitForFadeMiddle() {
        const slideshow::CrossFade* fade = platform_.crossFade();
        if (!fade || fadeClock_.elapsed() > 20000) {
            report("fade_middle", "none");
            return closeMainWindow();
        }
        if (fade->progress() < 0.3) return after(10, [this] { waitForFadeMiddle(); });
        report("fade_middle", std::to_string(fade->progress()));
        shot(window(), "fade_middle");
        QTest::keyClick(window()->windowHandle(), Qt::Key_Escape);
        QApplication::processEvents();
        report("fade_after_key", platform_.crossFade() ? "running" : "ended");
        shot(window(), "fade_after");
        closeMainWindow();
    }

    void closeMainWindow() {
        report("icon_changes", std::to_string(iconWatch_.changes));
        report("closing", "1");
        window()->close();
    }

    QtPlatform& platform_;
    QElapsedTimer clock_;
    QElapsedTimer fadeClock_;
    IconWatch iconWatch_;
    QImage first_;
    std::string normal_;
    std::uintmax_t soundBytes_ = 0;
    qint64 soundChangedAt_ = 0;
    std::string out_;
    std::ofstream report_;
    int waitMs_;
};

}  // namespace

int main(int argc, char** argv) {
    processStart = std::chrono::steady_clock::now();
    std::unique_ptr<Script> script;
    return slideshow::runQtPlayer(argc, argv, [&](QtPlatform& platform) {
        script = std::make_unique<Script>(platform);
        script->start();
    });
}
