#pragma once
// Screen bitmaps and icons of the Windows backend, each the RAII owner of its GDI handle.

#include <windows.h>

#include "platform/icon.h"
#include "platform/image.h"

namespace slideshow::win32 {

class Win32Image final : public Image {
public:
    enum class Ownership { Owned, Borrowed };

    Win32Image(HBITMAP bitmap, Ownership ownership) : bitmap_(bitmap), ownership_(ownership) {}
    ~Win32Image() override;
    Win32Image(const Win32Image&) = delete;
    Win32Image& operator=(const Win32Image&) = delete;

    int width() const override;
    int height() const override;

    HBITMAP handle() const { return bitmap_; }
    // Gives up the handle without deleting it (it now belongs to a control).
    HBITMAP release();

private:
    HBITMAP bitmap_;
    Ownership ownership_;
};

// The bitmap handle of an image of this backend, or null.
HBITMAP bitmapHandle(const Image* image);
// An owned image over a bitmap handle; null for a null handle.
ImagePtr ownedImage(HBITMAP bitmap);

// Icons come from LoadIconA, which hands out shared icons that must not be destroyed.
class Win32Icon final : public Icon {
public:
    explicit Win32Icon(HICON icon) : icon_(icon) {}
    HICON handle() const { return icon_; }

private:
    HICON icon_;
};

HICON iconHandle(const Icon* icon);

}  // namespace slideshow::win32
