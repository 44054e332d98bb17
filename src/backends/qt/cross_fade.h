#pragma once
// A cross-fade of the slide area: a child of the main window over that area that paints the
// area as it looked before the change, ever more transparent, over the live widgets below it,
// which already show the new slide. It repaints at the screen's frame rate and deletes itself
// at the end.

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

namespace slideshow {

class CrossFade final : public QWidget {
public:
    // Takes a picture of area (pixels of window, at the device resolution) as it is now.
    CrossFade(QWidget* window, QRect area, int durationMs);

    // How far the fade is, 0 to 1.
    double progress() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QPixmap before_;
    QElapsedTimer clock_;
    QBasicTimer frames_;
    int durationMs_;
};

}  // namespace slideshow
