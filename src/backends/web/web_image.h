#pragma once
// Bitmaps of the web backend: the pixels live on the page as ImageData, addressed by a
// handle; the object here owns that handle.

#include <cstdint>
#include <span>

#include "platform/icon.h"
#include "platform/image.h"
#include "platform/platform.h"

namespace slideshow {

class WebImage final : public Image {
public:
    WebImage(int handle, int width, int height) : handle_(handle), width_(width), height_(height) {}
    ~WebImage() override;
    WebImage(const WebImage&) = delete;
    WebImage& operator=(const WebImage&) = delete;

    int width() const override { return width_; }
    int height() const override { return height_; }
    int handle() const { return handle_; }

private:
    int handle_;
    int width_;
    int height_;
};

// The page shows no window icon; the icon only has to exist for the icon's turns.
class WebIcon final : public Icon {};

// The page handle of an image, 0 for none (or another backend's image).
int webImageHandle(const Image* image);

// As CreateDIBitmap: 32-bit or 8-bit palette pixels, rows padded to 4 bytes, top-down when
// biHeight is negative. Null when the description is not one of those forms.
ImagePtr imageFromDib(const BitmapHeader& header, std::span<const BitmapColor> colorTable,
                      const std::uint8_t* bits);

// A Windows .bmp file (BITMAPFILEHEADER, BITMAPINFOHEADER, colour table, pixels), in the
// forms imageFromDib takes and 4-bit palette pixels; null when it is not one of them.
ImagePtr imageFromBmpFile(std::span<const std::uint8_t> bytes);

}  // namespace slideshow
