/*
 * Builds a dialog on the page from a template and relays between the page and a DialogProcedure.
 * open() sends the items over, lets the procedure fill them in during InitDialog and then shows
 * the dialog; later page events arrive through handle(), and the procedure responds through the
 * item setters and endDialog(). Texts, check marks and trackbar positions are read back from the
 * page, while this object keeps the images and the trackbar ranges.
 */
#include "backends/web/web_dialog.h"

#include <algorithm>
#include <vector>

#include "backends/web/web_image.h"
#include "backends/web/web_js.h"
#include "backends/web/web_page_text.h"

namespace slideshow {

WebDialogWindow::WebDialogWindow(const DialogTemplate& dialog, DialogProcedure& procedure,
                                 BitmapLoader loadBitmap)
    : template_(dialog), procedure_(procedure), loadBitmap_(std::move(loadBitmap)) {}

// Items without an id carry noControlId, which several can share, so it never matches. The item
// methods use null to leave the page alone for an unknown id.
const ControlDescription* WebDialogWindow::find(int id) const {
    if (id == noControlId) return nullptr;
    for (const ControlDescription& control : template_.controls) {
        if (control.id == id) return &control;
    }
    return nullptr;
}

void WebDialogWindow::open() {
    const PageText caption(template_.caption);
    slideshow_js_open_dialog(caption.data(), caption.length(), template_.width, template_.height);
    int group = 0;
    for (const ControlDescription& control : template_.controls) {
        // An item with the Group style starts a new group and those after it join it: Group,
        // plain, plain, Group gives 1, 1, 1, 2. Items before the first Group get 0.
        if (control.style & ControlStyle::Group) ++group;
        // Bitmap statics show their template's bitmap, addressed or not.
        ImagePtr image = control.imageId != 0 ? loadBitmap_(control.imageId) : nullptr;
        const PageText text(control.text);
        slideshow_js_add_dialog_item(control.id, static_cast<int>(control.kind), control.style,
                                     control.x, control.y, control.width, control.height,
                                     text.data(), text.length(), group,
                                     webImageHandle(image.get()));
        // The entry holds the default range and also marks the id as a trackbar, which the
        // trackbar methods test for.
        if (control.kind == ControlKind::Trackbar) trackbars_[control.id] = {};
        if (!image) continue;
        if (control.id == noControlId) {
            // The image has to be kept although nothing can address it: destroying it would free
            // the handle the page draws from.
            fixedImages_.push_back(std::move(image));
        } else {
            images_[control.id] = std::move(image);
        }
    }
    // Comes after the loop because the procedure may already set texts, ranges and images here. It
    // may also call endDialog, and then the dialog is never shown.
    procedure_.dialogProc(*this, {DialogMessage::InitDialog, 0, 0, DialogNotification::Other});
    if (!ended_) slideshow_js_show_dialog();
}

void WebDialogWindow::close() { slideshow_js_close_dialog(); }

void WebDialogWindow::handle(const WebEvent& event) {
    DialogEvent delivered;
    if (static_cast<WebEventKind>(event.kind) == WebEventKind::DialogCommand) {
        delivered.message = DialogMessage::Command;
        delivered.wParam = static_cast<std::uintptr_t>(event.a);
    } else {
        delivered.message = DialogMessage::Notify;
        delivered.controlId = event.a;
        delivered.notification = DialogNotification::ReleasedCapture;
    }
    procedure_.dialogProc(*this, delivered);
}

void WebDialogWindow::setItemText(int id, std::string_view text) {
    if (!find(id)) return;
    const PageText shown(text);
    slideshow_js_set_item_text(id, shown.data(), shown.length());
}

std::string WebDialogWindow::itemText(int id, int maxChars) {
    if (!find(id) || maxChars <= 0) return {};
    // A UTF-8 character takes at most 4 bytes, and one more is for the NUL: 10 characters need 41
    // bytes.
    std::vector<char> text(static_cast<std::size_t>(maxChars) * 4 + 1);
    const int size = slideshow_js_item_text(id, text.data(), static_cast<int>(text.size()));
    std::string result(text.data(), static_cast<std::size_t>(std::max(0, size)));
    // Cut to maxChars characters, not bytes (UTF-8 continuation bytes start 10xxxxxx).
    int chars = 0;
    // With maxChars 2, the bytes 61 C3 A9 62 count characters at indexes 0, 1 and 3; the third
    // exceeds the limit, so the text is cut to 3 bytes and no character is split.
    for (std::size_t i = 0; i < result.size(); ++i) {
        if ((static_cast<unsigned char>(result[i]) & 0xC0) != 0x80 && ++chars > maxChars) {
            result.resize(i);
            break;
        }
    }
    return result;
}

void WebDialogWindow::setChecked(int id, bool checked) {
    if (find(id)) slideshow_js_set_checked(id, checked ? 1 : 0);
}

bool WebDialogWindow::isChecked(int id) { return find(id) && slideshow_js_is_checked(id) != 0; }

// The id must already be a known trackbar, or the lookup would add one. Minimum and maximum are
// set by separate calls, so the minimum can pass the maximum for a while: 200 over the default 100
// goes out as 200 to 200.
void WebDialogWindow::updateTrackbar(int id, int position) {
    const Trackbar& bar = trackbars_[id];
    slideshow_js_set_trackbar(id, bar.minimum, std::max(bar.minimum, bar.maximum), position);
}

void WebDialogWindow::setTrackbarRangeMin(int id, int minimum, bool) {
    if (!trackbars_.contains(id)) return;
    trackbars_[id].minimum = minimum;
    updateTrackbar(id, trackbarPosition(id));
}

void WebDialogWindow::setTrackbarRangeMax(int id, int maximum, bool) {
    if (!trackbars_.contains(id)) return;
    trackbars_[id].maximum = maximum;
    updateTrackbar(id, trackbarPosition(id));
}

// The range input moves one step per arrow key already.
void WebDialogWindow::setTrackbarLineSize(int, int) {}

void WebDialogWindow::setTrackbarPosition(int id, int position, bool) {
    if (!trackbars_.contains(id)) return;
    const Trackbar& bar = trackbars_[id];
    // std::clamp needs an upper bound no lower than the lower one, hence the max. In a range of 10
    // to 100, position 150 becomes 100.
    updateTrackbar(id, std::clamp(position, bar.minimum, std::max(bar.minimum, bar.maximum)));
}

int WebDialogWindow::trackbarPosition(int id) {
    return trackbars_.contains(id) ? slideshow_js_trackbar_position(id) : 0;
}

// The caller gets back ownership of the previous image, or of its own image when the id is
// unknown. The page switches to the new handle first, so the old image can be destroyed on return.
ImagePtr WebDialogWindow::setItemImage(int id, ImagePtr image) {
    if (!find(id)) return image;
    slideshow_js_set_item_image(id, webImageHandle(image.get()));
    std::swap(images_[id], image);
    return image;
}

const Image* WebDialogWindow::itemImage(int id) {
    auto found = images_.find(id);
    return found == images_.end() ? nullptr : found->second.get();
}

// Only records the end; the loop in WebPlatform::runModalDialog sees it once the current event is
// handled, and closes the dialog.
void WebDialogWindow::endDialog(int result) {
    ended_ = true;
    result_ = result;
}

}  // namespace slideshow
