/*
 * Turns Qt's events for the main window into the WindowEvents that the player's logic handles.
 * Focus, close, key and timer events pass through deliver to one WindowProcedure; for close and
 * key events its answer decides what Qt does next. The logic names timers by its own ids, which
 * timers_ maps to the ids Qt hands out.
 */
#include "platform/qt/main_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimerEvent>

namespace slideshow {

MainWindow::MainWindow(WindowProcedure* procedure)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      procedure_(procedure) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt then erases nothing before a paint, so paintEvent has to fill the whole rect.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MainWindow::setBackground(QColor color) { background_ = color; }

void MainWindow::startTimer(int id, int periodMs) {
    // Ends the old Qt timer first: once its id is overwritten in timers_, stopTimer could no
    // longer reach it.
    stopTimer(id);
    timers_[id] = QObject::startTimer(periodMs, Qt::PreciseTimer);
}

void MainWindow::stopTimer(int id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    killTimer(it->second);
    timers_.erase(it);
}

WindowResult MainWindow::deliver(const WindowEvent& event) {
    // With no procedure, a close is accepted and a key goes on to QWidget.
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
    if (deliver({WindowMessage::KeyDown, static_cast<std::uintptr_t>(event->key()), 0}) ==
        WindowResult::Handled) {
        event->accept();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void MainWindow::timerEvent(QTimerEvent* event) {
    for (const auto& [id, qtId] : timers_) {
        if (qtId == event->timerId()) {
            deliver({WindowMessage::Timer, static_cast<std::uintptr_t>(id), 0});
            // Leaves the loop at once, since the procedure may have started or stopped timers and
            // so changed timers_.
            return;
        }
    }
    QWidget::timerEvent(event);
}

}  // namespace slideshow
