#pragma once
// A screen bitmap made by the platform layer. Whoever holds the pointer owns the bitmap;
// a control that is given a new image hands back the one it showed before.

#include <memory>

namespace slideshow {

class Image {
public:
    virtual ~Image() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

using ImagePtr = std::unique_ptr<Image>;

}  // namespace slideshow
