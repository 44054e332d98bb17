#pragma once
// Makes the slides' bitmaps through the platform: 32-bit pixels, no colour table.

#include "picture/bitmap_maker.h"
#include "platform/platform.h"

namespace slideshow {

class PlatformBitmapMaker final : public BitmapMaker {
public:
    explicit PlatformBitmapMaker(Platform& platform) : platform(platform) {}

    ImagePtr makeBitmap(const BitmapHeader& header, const std::uint8_t* pixels) override {
        return platform.createBitmap(header, {}, pixels);
    }

private:
    Platform& platform;
};

}  // namespace slideshow
