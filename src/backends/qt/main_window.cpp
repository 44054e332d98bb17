/*
 * Translates Qt's window events into the messages of a window procedure and lets its answer decide
 * whether Qt's own handling follows. Focus, close, key and timer events all pass through
 * deliver(). Timers have the caller's ids, which timers_ maps to the ids Qt assigns.
 */
#include "backends/qt/main_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimerEvent>

namespace slideshow {
namespace {

// Qt's key as the code the window procedure knows; 0 for a key it has no code for.
std::uintptr_t keyCode(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyCode::Return;
    case Qt::Key_Escape: return KeyCode::Escape;
    case Qt::Key_Space: return KeyCode::Space;
    case Qt::Key_PageUp: return KeyCode::PageUp;
    case Qt::Key_PageDown: return KeyCode::PageDown;
    case Qt::Key_End: return KeyCode::End;
    case Qt::Key_Home: return KeyCode::Home;
    case Qt::Key_Left: return KeyCode::Left;
    case Qt::Key_Up: return KeyCode::Up;
    case Qt::Key_Right: return KeyCode::Right;
    case Qt::Key_Down: return KeyCode::Down;
    case Qt::Key_F11: return KeyCode::F11;
    default:
        break;
    }
    // Qt's letter and digit keys carry their capital character codes, as virtual keys do.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return static_cast<std::uintptr_t>(key);
    }
    // The key is still delivered with code 0, so the procedure must expect that value.
    return 0;
}

}  // namespace

MainWindow::MainWindow(WindowProcedure* procedure)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      procedure_(procedure) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the window before painting, so paintEvent has to cover all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Takes effect at the next paint; none is requested here.
void MainWindow::setBackground(QColor color) { background_ = color; }

void MainWindow::startTimer(int id, int periodMs) {
    // Starting an id again replaces its timer. Without this the old Qt timer would run on with no
    // entry to stop it by.
    stopTimer(id);
    // The qualified name is needed because this class's own startTimer hides the one it inherits.
    timers_[id] = QObject::startTimer(periodMs, Qt::PreciseTimer);
}

void MainWindow::stopTimer(int id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    killTimer(it->second);
    timers_.erase(it);
}

WindowResult MainWindow::deliver(const WindowEvent& event) {
    // Without a procedure, events get their default handling, so a close request is accepted.
    return procedure_ ? procedure_->windowProc(event) : WindowResult::DefaultProcessing;
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
}

void MainWindow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    deliver({WindowMessage::SetFocus, 0, 0});
}

void MainWindow::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    deliver({WindowMessage::KillFocus, 0, 0});
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (deliver({WindowMessage::Close, 0, 0}) == WindowResult::DefaultProcessing) {
        event->accept();  // the window goes away; the program ends on the quit request
    } else {
        event->ignore();
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Q and Ctrl+W close the window, as they do a Linux desktop's other programs.
    const int key = event->key();
    // The modifiers must be exactly Ctrl: Ctrl+Shift+Q goes to the procedure as an ordinary key.
    if (event->modifiers() == Qt::ControlModifier && (key == Qt::Key_Q || key == Qt::Key_W)) {
        event->accept();
        // Leads to closeEvent, so the procedure can still refuse.
        close();
        return;
    }
    if (deliver({WindowMessage::KeyDown, keyCode(event->key()), 0}) ==
        WindowResult::Handled) {
        event->accept();
    } else {
        // The base class ignores a key it has no use for.
        QWidget::keyPressEvent(event);
    }
}

void MainWindow::timerEvent(QTimerEvent* event) {
    for (const auto& [id, qtId] : timers_) {
        if (qtId == event->timerId()) {
            deliver({WindowMessage::Timer, static_cast<std::uintptr_t>(id), 0});
            // Leave the loop at once: the procedure may have started or stopped timers, which
            // changes the map and can invalidate the iterator.
            return;
        }
    }
    // Timers that are not in the map belong to Qt or have just been stopped.
    QWidget::timerEvent(event);
}

}  // namespace slideshow
