#pragma once
// Where the pictures and clips of a show come from when they are not in a package held in
// memory: a folder's files, read as each slide needs them.

#include <memory>

#include "platform/file_bytes.h"

namespace slideshow {

class SlideSource {
public:
    virtual ~SlideSource() = default;
    // The bytes of slide index's picture, read now; null when it can't be read (the slide is
    // then passed over as a picture that does not decode).
    virtual FileBytesPtr picture(int index) = 0;
    // The bytes of slide index's clip, read now; null when it has none or it can't be read.
    virtual FileBytesPtr clip(int index) = 0;
};

}  // namespace slideshow
