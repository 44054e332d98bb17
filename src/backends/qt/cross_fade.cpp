/*
 * Fades out a snapshot of a window area and then removes itself. The constructor takes the
 * snapshot and starts a clock and a frame timer; each tick requests a repaint, whose opacity comes
 * from the elapsed time, so late frames don't lengthen the fade.
 */
#include "backends/qt/cross_fade.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

namespace slideshow {

// The snapshot is taken here, so construct this before changing the widgets below.
CrossFade::CrossFade(QWidget* window, QRect area, int durationMs)
    : QWidget(window), before_(window->grab(area)), durationMs_(std::max(1, durationMs)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(area);
    const double rate = window->screen() ? window->screen()->refreshRate() : 60.0;
    // At 60 Hz this gives 17 ms.
    const int frameMs = static_cast<int>(std::lround(1000.0 / std::clamp(rate, 24.0, 240.0)));
    clock_.start();
    frames_.start(std::max(1, frameMs), Qt::PreciseTimer, this);
    raise();
    show();
}

double CrossFade::progress() const {
    return std::clamp(static_cast<double>(clock_.elapsed()) / durationMs_, 0.0, 1.0);
}

void CrossFade::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(1.0 - progress());
    painter.drawPixmap(rect(), before_);
}

void CrossFade::timerEvent(QTimerEvent* event) {
    if (event->timerId() != frames_.timerId()) return QWidget::timerEvent(event);
    if (progress() >= 1.0) {
        frames_.stop();
        hide();
        deleteLater();
        return;
    }
    update();
}

}  // namespace slideshow
