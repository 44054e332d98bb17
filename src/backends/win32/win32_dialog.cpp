/*
 * Runs a dialog resource modally with a portable DialogProcedure behind it. runDialog passes a
 * DialogContext from its own stack through DialogBoxParamA; dialogProcedure stores it in the
 * dialog at WM_INITDIALOG and from then on hands translated messages to the procedure, together
 * with a Win32DialogWindow through which the procedure reads and sets the controls. Images given
 * to static controls are held by that window object, which runDialog frees after the dialog is
 * gone, so the bitmaps outlive the controls that show them.
 */
#include "backends/win32/win32_dialog.h"

#include <commctrl.h>

#include <map>
#include <memory>
#include <vector>

#include "backends/win32/win32_image.h"

namespace slideshow::win32 {

namespace {

class Win32DialogWindow final : public DialogWindow {
public:
    explicit Win32DialogWindow(HWND dialog) : dialog_(dialog) {}

    void setItemText(int id, std::string_view text) override {
        // A string_view need not end in a zero, which the call relies on, so the text is copied
        // into a string first.
        SetDlgItemTextA(dialog_, id, std::string(text).c_str());
    }

    std::string itemText(int id, int maxChars) override {
        if (maxChars <= 0) return {};
        // One byte more than maxChars, for the closing zero: with maxChars 4 the text "abcdef"
        // comes back as "abcd". A missing item gives length 0 and so an empty string.
        std::vector<char> buffer(static_cast<std::size_t>(maxChars) + 1, '\0');
        const UINT length = GetDlgItemTextA(dialog_, id, buffer.data(), maxChars + 1);
        return std::string(buffer.data(), length);
    }

    void setChecked(int id, bool checked) override {
        SendDlgItemMessageA(dialog_, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }

    bool isChecked(int id) override {
        // The third state, BST_INDETERMINATE, counts as not checked.
        return SendDlgItemMessageA(dialog_, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

    void setTrackbarRangeMin(int id, int minimum, bool redraw) override {
        SendDlgItemMessageA(dialog_, id, TBM_SETRANGEMIN, redraw, minimum);
    }

    void setTrackbarRangeMax(int id, int maximum, bool redraw) override {
        SendDlgItemMessageA(dialog_, id, TBM_SETRANGEMAX, redraw, maximum);
    }

    void setTrackbarLineSize(int id, int lineSize) override {
        SendDlgItemMessageA(dialog_, id, TBM_SETLINESIZE, 0, lineSize);
    }

    // A trackbar pulls a position outside its range to the nearer end, so the range has to be set
    // first: 250 in a range of 0 to 100 becomes 100.
    void setTrackbarPosition(int id, int position, bool redraw) override {
        SendDlgItemMessageA(dialog_, id, TBM_SETPOS, redraw, position);
    }

    int trackbarPosition(int id) override {
        return static_cast<int>(SendDlgItemMessageA(dialog_, id, TBM_GETPOS, 0, 0));
    }

    // Swaps the image and returns the one shown before, ownership included. If the control gives
    // back the handle held for this item, that same object is returned; otherwise a new owner is
    // made for the bitmap, or null if there was none.
    ImagePtr setItemImage(int id, ImagePtr image) override {
        HBITMAP shown = bitmapHandle(image.get());
        auto previous = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(
            dialog_, id, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shown)));
        std::unique_ptr<Image>& held = shownImages_[id];
        ImagePtr handedBack;
        if (held && bitmapHandle(held.get()) == previous) {
            handedBack = std::move(held);
        } else {
            // The bitmap the control loaded from the template: now the caller's.
            handedBack = ownedImage(previous);
        }
        // Replaced only now that the control has switched over: a held image that was not handed
        // back is deleted here.
        held = std::move(image);
        views_.erase(id);
        return handedBack;
    }

    const Image* itemImage(int id) override {
        auto shown = reinterpret_cast<HBITMAP>(
            SendDlgItemMessageA(dialog_, id, STM_GETIMAGE, IMAGE_BITMAP, 0));
        const auto held = shownImages_.find(id);
        if (held != shownImages_.end() && held->second &&
            bitmapHandle(held->second.get()) == shown) {
            return held->second.get();
        }
        if (!shown) return nullptr;
        // The control shows a handle other than the held image's, so a borrowed view of it is
        // cached. Destroying the view leaves the bitmap alone; the returned pointer lasts until
        // the item's image changes or the dialog ends.
        std::unique_ptr<Image>& view = views_[id];
        if (!view || bitmapHandle(view.get()) != shown) {
            view = std::make_unique<Win32Image>(shown, Win32Image::Ownership::Borrowed);
        }
        return view.get();
    }

    // EndDialog only marks the dialog for closing; it goes once the dialog procedure has returned,
    // and result becomes runDialog's return value.
    void endDialog(int result) override { EndDialog(dialog_, result); }

private:
    HWND dialog_;
    // The images given to items: the controls own them while they show them, and they go
    // when the dialog (and with it the controls) is gone.
    std::map<int, ImagePtr> shownImages_;
    // Views of bitmaps the controls loaded themselves.
    std::map<int, std::unique_ptr<Image>> views_;
};

struct DialogContext {
    DialogProcedure* procedure = nullptr;
    std::unique_ptr<Win32DialogWindow> window;
};

DialogEvent translate(UINT message, WPARAM wParam, LPARAM lParam) {
    DialogEvent event;
    switch (message) {
    case WM_INITDIALOG:
        event.message = DialogMessage::InitDialog;
        break;
    case WM_COMMAND:
        event.message = DialogMessage::Command;
        event.wParam = wParam;
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        event.message = DialogMessage::Notify;
        event.controlId = static_cast<int>(header->idFrom);
        // Notification codes are small negative numbers kept in an unsigned field, hence the cast.
        event.notification = header->code == static_cast<UINT>(NM_RELEASEDCAPTURE)
                                 ? DialogNotification::ReleasedCapture
                                 : DialogNotification::Other;
        break;
    }
    default:
        event.message = DialogMessage::Other;
        break;
    }
    return event;
}

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // lParam is the context pointer runDialog passed in. The window object has to exist before
        // the check below, or the procedure would miss InitDialog itself.
        auto* context = reinterpret_cast<DialogContext*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        context->window = std::make_unique<Win32DialogWindow>(dialog);
    }
    auto* context = reinterpret_cast<DialogContext*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (!context || !context->window) {
        return FALSE;  // messages before WM_INITDIALOG (WM_SETFONT and the like)
    }
    if (message != WM_INITDIALOG && message != WM_COMMAND && message != WM_NOTIFY) {
        return FALSE;
    }
    return context->procedure->dialogProc(*context->window, translate(message, wParam, lParam));
}

}  // namespace

int runDialog(HINSTANCE instance, HWND owner, const DialogTemplate& dialog,
              DialogProcedure& procedure) {
    DialogContext context;
    context.procedure = &procedure;
    // Blocks until the dialog is closed. A dialog that can't be created gives -1 instead of a
    // value from endDialog.
    const INT_PTR result =
        DialogBoxParamA(instance, MAKEINTRESOURCEA(dialog.resourceId), owner, &dialogProcedure,
                        reinterpret_cast<LPARAM>(&context));
    // The dialog and its controls are gone: the images given to them go with them.
    context.window.reset();
    return static_cast<int>(result);
}

}  // namespace slideshow::win32
