#pragma once
// The widgets that stand in for the Windows child controls: bitmap statics, bitmap buttons
// with the classic raised face, and trackbars that report when the user lets go of them.

#include <functional>

#include <QAbstractButton>
#include <QLabel>
#include <QSlider>
#include <QWidget>

#include "platform/image.h"

namespace slideshow {

// A static that shows an image at its own size from its top-left corner, optionally inside a
// sunken double frame. It owns the image it shows.
class BitmapStatic final : public QWidget {
public:
    BitmapStatic(QWidget* parent, bool modalFrame);
    ImagePtr swapImage(ImagePtr image);
    const Image* image() const { return image_.get(); }
    int frameWidth() const { return modalFrame_ ? 3 : 0; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ImagePtr image_;
    bool modalFrame_;
};

// A push button showing an image centred on a grey raised face; pressed, the face sinks and
// the image moves by one pixel. It owns the image it shows.
class BitmapButton final : public QAbstractButton {
public:
    explicit BitmapButton(QWidget* parent);
    ImagePtr swapImage(ImagePtr image);
    const Image* image() const { return image_.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ImagePtr image_;
};

// A vertical trackbar with its minimum at the top, where the Up key moves the thumb up.
// onRelease runs when the mouse lets go of it.
class Trackbar final : public QSlider {
public:
    Trackbar(QWidget* parent, std::function<void()> onRelease);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onRelease_;
};

// A one-line text static that cuts a text too wide for it at its end, which shows "…", so
// that its start stays visible; the full text is its tooltip.
class ElidedLabel final : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent);
    // Line breaks in text show as spaces.
    void setFullText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The grey of the classic button face, which the artwork is drawn on.
inline constexpr unsigned classicFaceRgb = 0xC0C0C0;

}  // namespace slideshow
