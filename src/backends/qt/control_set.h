#pragma once
// The child controls of one window (the main window or a dialog), made from their
// descriptions and addressed by id. Controls with the id noControlId are made but never found.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <QRect>
#include <QWidget>

#include "platform/controls.h"
#include "platform/image.h"

namespace slideshow {

class ControlSet {
public:
    // A click (command) or a trackbar release (notify) of the control with that id.
    using Handler = std::function<void(int id)>;

    ControlSet(QWidget* parent, Handler onCommand, Handler onRelease);

    // Makes the control at geometry (pixels of the parent) with its initial image. Radio
    // buttons form groups as Windows does: a group runs from a control with the Group style
    // to the next one.
    QWidget* create(const ControlDescription& description, QRect geometry, ImagePtr image);

    QWidget* widget(int id) const;
    ControlKind kind(int id) const;

    void setText(int id, std::string_view text);
    std::string text(int id, int maxChars) const;
    ImagePtr setImage(int id, ImagePtr image);
    const Image* image(int id) const;
    void setChecked(int id, bool checked);
    bool isChecked(int id) const;
    void show(int id, bool visible);
    void move(int id, QRect geometry);

private:
    struct Control {
        ControlKind kind;
        QWidget* widget;  // owned by the parent widget
        int group;
    };

    void clickRadio(int id);

    QWidget* parent_;
    Handler onCommand_;
    Handler onRelease_;
    std::map<int, Control> controls_;
    int group_ = 0;
};

}  // namespace slideshow
