/*
 * Ties GDI bitmap and icon handles to the portable Image and Icon types, deleting a bitmap only
 * where the object owns it.
 */
#include "backends/win32/win32_image.h"

namespace slideshow::win32 {

namespace {

BITMAP bitmapInfo(HBITMAP bitmap) {
    // Stays zero for a null handle, so width() and height() are then 0.
    BITMAP info{};
    if (bitmap) {
        GetObjectA(bitmap, sizeof info, &info);
    }
    return info;
}

}  // namespace

Win32Image::~Win32Image() {
    // A borrowed bitmap is left to whoever owns it.
    if (bitmap_ && ownership_ == Ownership::Owned) {
        DeleteObject(bitmap_);
    }
}

int Win32Image::width() const { return bitmapInfo(bitmap_).bmWidth; }

int Win32Image::height() const { return bitmapInfo(bitmap_).bmHeight; }

HBITMAP Win32Image::release() {
    HBITMAP bitmap = bitmap_;
    // Cleared so that the destructor won't delete what the caller now holds.
    bitmap_ = nullptr;
    return bitmap;
}

HBITMAP bitmapHandle(const Image* image) {
    // Every Image this backend meets was made by it.
    const auto* win32Image = static_cast<const Win32Image*>(image);
    return win32Image ? win32Image->handle() : nullptr;
}

ImagePtr ownedImage(HBITMAP bitmap) {
    if (!bitmap) {
        return nullptr;
    }
    return std::make_unique<Win32Image>(bitmap, Win32Image::Ownership::Owned);
}

HICON iconHandle(const Icon* icon) {
    const auto* win32Icon = static_cast<const Win32Icon*>(icon);
    return win32Icon ? win32Icon->handle() : nullptr;
}

}  // namespace slideshow::win32
