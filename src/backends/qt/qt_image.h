#pragma once
// Screen bitmaps and icons of the Qt backend, and their making from Windows bitmap data.

#include <cstdint>
#include <span>

#include <QIcon>
#include <QImage>

#include "platform/bitmap_header.h"
#include "platform/icon.h"
#include "platform/image.h"
#include "platform/platform.h"

namespace slideshow {

class QtImage final : public Image {
public:
    explicit QtImage(QImage image) : image_(std::move(image)) {}
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

class QtIcon final : public Icon {
public:
    explicit QtIcon(QIcon icon) : icon_(std::move(icon)) {}
    const QIcon& icon() const { return icon_; }

private:
    QIcon icon_;
};

// The QImage behind an Image made by this backend; null for none.
const QImage* qtImageOf(const Image* image);

// A bitmap from a device-independent description: 32 bits per pixel without a colour table,
// or 8 bits per pixel with one. Null for any other form or an unreasonable size.
ImagePtr imageFromDib(const BitmapHeader& header, std::span<const BitmapColor> colorTable,
                      const std::uint8_t* bits);

// A bitmap or icon from the bytes of a .bmp or .ico file; null when they don't decode.
ImagePtr imageFromBmpFile(std::span<const std::uint8_t> bytes);
IconPtr iconFromIcoFile(std::span<const std::uint8_t> bytes);

}  // namespace slideshow
