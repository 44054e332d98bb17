/*
 * Makes Qt widgets from control descriptions and lets the rest of the program work with them by
 * number. create builds the widget, applies its style bits and records it in controls_ with its
 * kind and radio group; the later calls find it there through widget() and pass quietly over an id
 * that isn't known. Clicks reach the owner through onCommand_ and trackbar releases through
 * onRelease_, both with the control's id. The connected lambdas hold this, so the set must stay at
 * its address for as long as its widgets can signal.
 */
#include "backends/qt/control_set.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "backends/qt/control_widgets.h"
#include "backends/qt/qt_text.h"

namespace slideshow {
namespace {

// Right alignment wins when both bits are set, and is the one case that also centres the text
// vertically.
Qt::Alignment textAlignment(unsigned style) {
    if (style & ControlStyle::AlignRight) return Qt::AlignRight | Qt::AlignVCenter;
    if (style & ControlStyle::AlignCenter) return Qt::AlignHCenter | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
}

}  // namespace

ControlSet::ControlSet(QWidget* parent, Handler onCommand, Handler onRelease)
    : parent_(parent), onCommand_(std::move(onCommand)), onRelease_(std::move(onRelease)) {}

QWidget* ControlSet::create(const ControlDescription& description, QRect geometry, ImagePtr image) {
    using namespace ControlStyle;
    // A control with the Group bit opens a new group, and those made after it join until the next
    // such bit. Radios made as A (Group), B, C (Group) leave A and B together and C apart, so the
    // order of create calls matters.
    if (description.style & Group) ++group_;
    const int id = description.id;
    const QString text = toQString(description.text);
    QWidget* widget = nullptr;

    switch (description.kind) {
        case ControlKind::PushButton:
            if (description.style & Bitmap) {
                auto* button = new BitmapButton(parent_);
                button->swapImage(std::move(image));
                QObject::connect(button, &QAbstractButton::clicked, [this, id] { onCommand_(id); });
                widget = button;
            } else {
                auto* button = new QPushButton(text, parent_);
                button->setDefault(description.style & DefaultButton);
                // In a dialog Qt makes push buttons auto-default, and Enter would then press
                // whichever has the focus instead of the one marked DefaultButton.
                button->setAutoDefault(false);
                QObject::connect(button, &QAbstractButton::clicked, [this, id] { onCommand_(id); });
                widget = button;
            }
            break;
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(text, parent_);
            QObject::connect(box, &QAbstractButton::clicked, [this, id] { onCommand_(id); });
            widget = box;
            break;
        }
        case ControlKind::RadioButton: {
            auto* radio = new QRadioButton(text, parent_);
            // Groups follow the Windows rule, not Qt's one group per parent.
            radio->setAutoExclusive(false);
            const bool automatic = description.style & Auto;
            QObject::connect(radio, &QAbstractButton::clicked, [this, id, automatic] {
                // The group is settled before the command goes out, so a handler that calls
                // isChecked sees the new choice. Without the Auto bit the other radios are left as
                // they were.
                if (automatic) clickRadio(id);
                onCommand_(id);
            });
            widget = radio;
            break;
        }
        case ControlKind::GroupBox:
            // A Windows group box is a frame that the mouse goes through, under the controls
            // it frames, whichever of them was made first.
            widget = new QGroupBox(text, parent_);
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
            break;
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(parent_);
            edit->setFrame(description.style & Border);
            widget = edit;
            break;
        }
        case ControlKind::Trackbar:
            widget = new Trackbar(parent_, [this, id] { onRelease_(id); });
            break;
        case ControlKind::Static:
            // Bitmap is tested before EndEllipsis, so a control with both bits shows a picture.
            if (description.style & Bitmap) {
                auto* picture = new BitmapStatic(parent_, description.style & ModalFrame);
                picture->swapImage(std::move(image));
                widget = picture;
            } else if (description.style & EndEllipsis) {
                auto* label = new ElidedLabel(parent_);
                label->setAlignment(textAlignment(description.style));
                label->setFullText(toOneLineQString(description.text));
                widget = label;
            } else {
                auto* label = new QLabel(text, parent_);
                label->setAlignment(textAlignment(description.style));
                // By default QLabel guesses the format and would render text that looks like HTML
                // as markup. The setting also holds for text given later through setText.
                label->setTextFormat(Qt::PlainText);
                widget = label;
            }
            break;
    }

    // Without TabStop a control takes no focus from the mouse either. Push buttons are left with
    // Qt's own focus policy whatever the bit says.
    if (!(description.style & TabStop) && description.kind != ControlKind::PushButton) {
        widget->setFocusPolicy(Qt::NoFocus);
    }
    widget->setGeometry(geometry);
    widget->setEnabled(!(description.style & Disabled));
    // A child hidden explicitly stays hidden when its parent is shown, so a control without the
    // Visible bit needs a later call to show.
    widget->setVisible(description.style & Visible);
    // Goes beneath the siblings made so far, so of two group boxes the one made later lies under
    // the earlier.
    if (description.kind == ControlKind::GroupBox) widget->lower();
    // A control without an id gets no entry, and only the returned pointer leads to it. Using an
    // id again replaces the entry, so lookups then find the newer widget.
    if (id != noControlId) {
        widget->setObjectName(QString::number(id));  // how tests find a control
        controls_[id] = Control{description.kind, widget, group_};
    }
    return widget;
}

// Qt has already flipped the clicked radio by now, and with autoExclusive off a click on a checked
// one turns it off. Setting the whole group, the clicked radio included, turns it back on. The id
// must be in controls_, as at() throws otherwise.
void ControlSet::clickRadio(int id) {
    const Control& clicked = controls_.at(id);
    for (auto& [otherId, other] : controls_) {
        // The kind check is also what makes the static_cast below valid, since a group can hold
        // other controls between its radios.
        if (other.kind != ControlKind::RadioButton || other.group != clicked.group) continue;
        static_cast<QRadioButton*>(other.widget)->setChecked(otherId == id);
    }
}

QWidget* ControlSet::widget(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second.widget;
}

// An unknown id reads as Static, so this can't tell whether a control exists; widget() can.
ControlKind ControlSet::kind(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? ControlKind::Static : it->second.kind;
}

// An elided label is tested for first, so that its text goes through the same one-line conversion
// as in create. With an unknown id each cast gives null and nothing happens.
void ControlSet::setText(int id, std::string_view text) {
    QWidget* w = widget(id);
    const QString value = toQString(text);
    if (auto* elided = dynamic_cast<ElidedLabel*>(w)) {
        elided->setFullText(toOneLineQString(text));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(value);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(value);
    }
}

std::string ControlSet::text(int id, int maxChars) const {
    QWidget* w = widget(id);
    QString value;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        value = label->text();
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        value = edit->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        value = button->text();
    }
    // maxChars counts QString's UTF-16 units, not bytes of the result: "é" with a limit of 1 comes
    // back as two bytes of UTF-8. A negative limit is raised to 0 because left() would return the
    // whole string for it.
    return value.left(std::max(0, maxChars)).toStdString();
}

ImagePtr ControlSet::setImage(int id, ImagePtr image) {
    QWidget* w = widget(id);
    if (auto* picture = dynamic_cast<BitmapStatic*>(w)) return picture->swapImage(std::move(image));
    if (auto* button = dynamic_cast<BitmapButton*>(w)) return button->swapImage(std::move(image));
    return nullptr;  // no such image control: the image is dropped
}

// Null can mean an unknown id or a control that isn't an image control.
const Image* ControlSet::image(int id) const {
    QWidget* w = widget(id);
    if (auto* picture = dynamic_cast<BitmapStatic*>(w)) return picture->image();
    if (auto* button = dynamic_cast<BitmapButton*>(w)) return button->image();
    return nullptr;
}

// Changes this one button and sends no command, because setChecked doesn't emit clicked. Other
// radios of the group keep their state, so a caller moving the choice must also clear the old one.
void ControlSet::setChecked(int id, bool checked) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget(id))) {
        if (button->isCheckable()) button->setChecked(checked);
    }
}

bool ControlSet::isChecked(int id) const {
    auto* button = qobject_cast<QAbstractButton*>(widget(id));
    return button && button->isChecked();
}

void ControlSet::show(int id, bool visible) {
    if (QWidget* w = widget(id)) w->setVisible(visible);
}

// Replaces position and size together, in the parent's coordinates as in create.
void ControlSet::move(int id, QRect geometry) {
    if (QWidget* w = widget(id)) w->setGeometry(geometry);
}

}  // namespace slideshow
