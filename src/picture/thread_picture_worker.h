#pragma once
// The picture worker on a thread of its own, where the program has threads (the Linux and
// Windows players); makeThreadPictureWorker gives null where it has none (the web player,
// whose platform runs an IdlePictureWorker between the page's events instead).

#include <memory>

#include "picture/picture_worker.h"

namespace slideshow {

std::unique_ptr<PictureWorker> makeThreadPictureWorker();

}  // namespace slideshow
