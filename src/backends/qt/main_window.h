#pragma once
// The main window: a fixed-size top-level widget that paints its background colour and hands
// focus, close, key, timer and command events to the window procedure one at a time.

#include <map>

#include <QColor>
#include <QWidget>

#include "platform/window_events.h"

namespace slideshow {

class MainWindow final : public QWidget {
public:
    explicit MainWindow(WindowProcedure* procedure);

    void setBackground(QColor color);
    void startTimer(int id, int periodMs);
    void stopTimer(int id);

    // Hands an event to the window procedure. A Command posted or sent by the program goes
    // through here too.
    WindowResult deliver(const WindowEvent& event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    WindowProcedure* procedure_;
    QColor background_ = Qt::white;
    std::map<int, int> timers_;  // our timer id -> Qt's
};

}  // namespace slideshow
