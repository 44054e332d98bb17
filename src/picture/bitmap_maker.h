#pragma once
// The one platform call of the picture code: turning pixels into a screen bitmap.

#include <cstdint>

#include "platform/bitmap_header.h"
#include "platform/image.h"

namespace slideshow {

class BitmapMaker {
public:
    virtual ~BitmapMaker() = default;

    // Makes a screen bitmap of header.biWidth x -header.biHeight pixels from pixels, which holds
    // that many 4-byte pixels (blue, green, red, unused), rows top-down, no row padding. The
    // pixels are only read during the call. Returns null when no bitmap can be made.
    virtual ImagePtr makeBitmap(const BitmapHeader& header, const std::uint8_t* pixels) = 0;
};

}  // namespace slideshow
