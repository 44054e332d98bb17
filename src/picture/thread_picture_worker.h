#pragma once
// The picture worker on a thread of its own, where the program has threads (the Linux
// player); makeThreadPictureWorker gives null where it has none (the Windows and web
// players, whose platforms run an IdlePictureWorker between events instead).

#include <memory>

#include "picture/picture_worker.h"

namespace slideshow {

std::unique_ptr<PictureWorker> makeThreadPictureWorker();

}  // namespace slideshow
