// The stand-in where the program has no threads: the platform's idle time runs the jobs.
#include "picture/thread_picture_worker.h"

namespace slideshow {

std::unique_ptr<PictureWorker> makeThreadPictureWorker() { return nullptr; }

}  // namespace slideshow
