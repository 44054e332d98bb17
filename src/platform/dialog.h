#pragma once
// A modal dialog: its template (the controls as data), the events its procedure receives and
// the operations the procedure uses on the open dialog's items.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/controls.h"
#include "platform/image.h"

namespace slideshow {

// The whole dialog, sizes and positions in dialog units (Windows: an extended dialog
// template with WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT).
struct DialogTemplate {
    int resourceId = 0;
    std::string_view caption;
    int width = 0;
    int height = 0;
    std::string_view fontName;
    int fontPoints = 0;
    std::span<const ControlDescription> controls;  // in tab order
};

// Command ids the dialog's own buttons deliver.
inline constexpr int dialogOk = 1;      // IDOK, also Enter (the default button)
inline constexpr int dialogCancel = 2;  // IDCANCEL, also Escape and the close box

enum class DialogMessage {
    InitDialog,  // the dialog and its controls exist, before it is first shown
    Command,     // a click on a button, check box or radio button; OK and Cancel
    Notify,      // a notification from a common control (the trackbars)
    Other,
};

enum class DialogNotification {
    ReleasedCapture,  // NM_RELEASEDCAPTURE: the user let go of a trackbar (mouse or keys)
    Other,
};

struct DialogEvent {
    DialogMessage message = DialogMessage::Other;
    // Command: the control id in the low 16 bits, the notification code (0 for a click) in
    // the high 16 bits.
    std::uintptr_t wParam = 0;
    // Notify: the control that sent it and what it says.
    int controlId = 0;
    DialogNotification notification = DialogNotification::Other;
};

// The open dialog, as its procedure sees it. Items are addressed by control id; an id that is
// not in the template is ignored (getters answer empty, 0 or null). GUI thread only.
class DialogWindow {
public:
    virtual ~DialogWindow() = default;

    virtual void setItemText(int id, std::string_view text) = 0;
    // The item's text, cut to maxChars characters.
    virtual std::string itemText(int id, int maxChars) = 0;

    // Check boxes and radio buttons. Checking a radio button through this call does not
    // uncheck the others of its group (as BM_SETCHECK).
    virtual void setChecked(int id, bool checked) = 0;
    virtual bool isChecked(int id) = 0;

    // Trackbars. A position is clamped to the range by the control.
    virtual void setTrackbarRangeMin(int id, int minimum, bool redraw) = 0;
    virtual void setTrackbarRangeMax(int id, int maximum, bool redraw) = 0;
    virtual void setTrackbarLineSize(int id, int lineSize) = 0;  // step of the arrow keys
    virtual void setTrackbarPosition(int id, int position, bool redraw) = 0;
    virtual int trackbarPosition(int id) = 0;

    // Bitmap statics: gives the item a new image and hands back the one it showed before
    // (at first the template's bitmap, loaded by the backend), which the caller now owns.
    virtual ImagePtr setItemImage(int id, ImagePtr image) = 0;
    virtual const Image* itemImage(int id) = 0;

    // Closes the dialog once the procedure returns; runModalDialog then returns result.
    virtual void endDialog(int result) = 0;
};

class DialogProcedure {
public:
    virtual ~DialogProcedure() = default;
    // Returns 0 for every message the procedure leaves to the system's default handling.
    virtual int dialogProc(DialogWindow& dialog, const DialogEvent& event) = 0;
};

}  // namespace slideshow
