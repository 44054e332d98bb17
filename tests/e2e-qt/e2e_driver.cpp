// The Linux player with a test script attached: the same program, started the same way, with
// a scenario that looks at its windows and works its controls from inside the event loop.
//
//   SLIDESHOW_E2E_SCENARIO  look | settings | listen
//   SLIDESHOW_E2E_OUT       folder for report.txt and the screenshots
//   SLIDESHOW_E2E_WAIT_MS   look: longest wait for the next slide; listen: least time to
//                           listen (it goes on until the sound device has been closed)
//   SLIDESHOW_E2E_CHOICE    settings: the radio button to click (default "center")
//
// report.txt gets one "key=value" line per observation.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>

#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_player_main.h"

namespace {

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
        const std::string scenario = env("SLIDESHOW_E2E_SCENARIO", "look");
        if (scenario == "look") {
            after(200, [this] { look(); });
        } else if (scenario == "settings") {
            after(200, [this] { openSettings(); });
        } else if (scenario == "listen") {
            after(200, [this] { report("caption", captionText()); });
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

    // The caption text at the right end of the button row.
    std::string captionText() {
        auto* label = qobject_cast<QLabel*>(window()->childAt(window()->width() - 2, 9));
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

    void openSettings() {
        // The settings button sits in the fourth cell of the button row.
        auto* button = qobject_cast<QAbstractButton*>(window()->childAt(3 * 20 + 10, 9));
        if (!button) {
            report("error", "no settings button");
            closeMainWindow();
            return;
        }
        after(300, [this] { workDialog(); });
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

    void closeMainWindow() {
        report("icon_changes", std::to_string(iconWatch_.changes));
        report("closing", "1");
        window()->close();
    }

    QtPlatform& platform_;
    QElapsedTimer clock_;
    IconWatch iconWatch_;
    QImage first_;
    std::uintmax_t soundBytes_ = 0;
    qint64 soundChangedAt_ = 0;
    std::string out_;
    std::ofstream report_;
    int waitMs_;
};

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<Script> script;
    return slideshow::runQtPlayer(argc, argv, [&](QtPlatform& platform) {
        script = std::make_unique<Script>(platform);
        script->start();
    });
}
