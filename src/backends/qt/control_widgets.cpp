/*
 * Paints pictures, 3D edges and shortened text by hand, and reports when a trackbar is let go. The
 * two picture widgets share one pattern: swapImage stores the new image, schedules a repaint and
 * hands back the old image, and paintEvent later draws whatever is held at that time. The label
 * keeps its full text and shortens it only while painting, and the trackbar adds a callback to the
 * slider's own release handling.
 */
#include "backends/qt/control_widgets.h"

#include <QMouseEvent>
#include <QPainter>

#include "backends/qt/qt_image.h"

namespace slideshow {
namespace {

const QColor face{QRgb{classicFaceRgb}};
const QColor highlight(Qt::white);
const QColor shadow(0x80, 0x80, 0x80);
const QColor darkShadow(Qt::black);

// Two-pixel 3D edge inside rect: light on the top and left, dark on the bottom and right.
void drawEdge(QPainter& painter, QRect rect, const QColor& outerLight, const QColor& outerDark,
              const QColor& innerLight, const QColor& innerDark) {
    // The dark lines come second, so they own the bottom-left and top-right corner pixels that
    // both pairs touch.
    auto frame = [&](QRect r, const QColor& light, const QColor& dark) {
        painter.setPen(light);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(dark);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    frame(rect, outerLight, outerDark);
    frame(rect.adjusted(1, 1, -1, -1), innerLight, innerDark);
}

}  // namespace

BitmapStatic::BitmapStatic(QWidget* parent, bool modalFrame) : QWidget(parent), modalFrame_(modalFrame) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// After the swap the parameter holds the previous image, null the first time, and ownership of it
// goes to the caller. update() only queues a paint, which will find the new image, so the caller
// may free the old one at once.
ImagePtr BitmapStatic::swapImage(ImagePtr image) {
    std::swap(image, image_);
    update();
    return image;
}

void BitmapStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int edge = frameWidth();
    if (const QImage* image = qtImageOf(image_.get())) {
        // A picture made at the screen's device pixels is larger than the control's logical
        // size: drawn into the control, it lands 1:1 on the device's pixels.
        const QRect inside = rect().adjusted(edge, edge, -edge, -edge);
        // With the frame, a 106x86 control has 100x80 inside: a 150x120 picture is fitted into
        // that, while a 100x80 one is drawn unscaled at (3, 3). Being larger in one direction is
        // enough to be fitted.
        if (image->width() > inside.width() || image->height() > inside.height()) {
            painter.drawImage(inside, *image);
        } else {
            painter.drawImage(edge, edge, *image);
        }
    }
    if (modalFrame_) {
        painter.fillRect(QRect(0, 0, width(), 1), face);
        drawEdge(painter, rect().adjusted(0, 0, -1, -1), face, face, shadow, highlight);
        // Starts one pixel further in, so it repaints the middle ring in the same colours and adds
        // the third, which makes up the 3 pixels of frameWidth().
        drawEdge(painter, rect().adjusted(0, 0, -1, -1).adjusted(1, 1, -1, -1), shadow, highlight,
                 darkShadow, face);
    }
}

BitmapButton::BitmapButton(QWidget* parent) : QAbstractButton(parent) {}

ImagePtr BitmapButton::swapImage(ImagePtr image) {
    std::swap(image, image_);
    update();
    return image;
}

void BitmapButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool down = isDown();
    // The artwork grows with the screen's scale; smoothly, not in blocks.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), face);
    if (const QImage* image = qtImageOf(image_.get())) {
        const int shift = down ? 1 : 0;
        // In a button 75 wide, an image 32 wide starts at 43 / 2 = 21, or at 22 while pressed. A
        // larger image gets a negative start and is cut off on both sides.
        painter.drawImage((width() - image->width()) / 2 + shift,
                          (height() - image->height()) / 2 + shift, *image);
    }
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (down) {
        drawEdge(painter, r, darkShadow, highlight, shadow, face);
    } else {
        drawEdge(painter, r, highlight, darkShadow, face, shadow);
    }
    if (hasFocus()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // A one-pixel pen reaches one pixel beyond the rectangle on the right and bottom, so 4
        // there and 3 at the left and top leave equal margins.
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void ElidedLabel::setFullText(const QString& text) {
    setText(text);
    setToolTip(text);
}

// Shortens the text to the current width on each paint, so a resized label needs no new text and
// text() still returns all of it.
void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    painter.drawText(area, static_cast<int>(alignment()) | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}

Trackbar::Trackbar(QWidget* parent, std::function<void()> onRelease)
    : QSlider(Qt::Vertical, parent), onRelease_(std::move(onRelease)) {
    // Inverting the appearance alone would make Up raise the value and so move the thumb down; the
    // inverted controls turn the keys round to match.
    setInvertedAppearance(true);
    setInvertedControls(true);
    setTickPosition(QSlider::NoTicks);
    setSingleStep(1);
}

void Trackbar::mouseReleaseEvent(QMouseEvent* event) {
    // The slider finishes its drag first, so the callback reads the final value.
    QSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && onRelease_) onRelease_();
}

}  // namespace slideshow
