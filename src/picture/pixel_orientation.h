#pragma once
// Turning and mirroring decoded pixels into the orientation in which a picture is to be seen.

#include <cstdint>

#include "picture/pixel_buffer.h"

namespace slideshow {

// The size of a width x height picture once it is shown in orientation: the sides swap for
// orientations 5 to 8.
bool orientationSwapsSides(int orientation);

// Brings the width x height pixels into orientation (1 to 8, as Exif numbers them); width and
// height become the oriented size. Orientations 2 to 4 work in place; 5 to 8 make a new buffer,
// and when it can't be allocated, pixels and the size stay as they were and the result is
// false. Any other orientation leaves everything as it is.
bool applyOrientation(PixelBuffer& pixels, std::int32_t& width, std::int32_t& height,
                      int orientation);

}  // namespace slideshow
