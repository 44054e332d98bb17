#pragma once
// The memory budget of the slides' decoded pixels: the slide just built keeps its pixels, and
// so do the slides built before it, most recent first, as far as the budget reaches.

#include <cstddef>
#include <vector>

#include "picture/slide_picture.h"

namespace slideshow {

// 256 MiB, or 128 MiB where the address space is 32 bits wide and the pixels would compete
// with the package and the rest of the program for it.
constexpr std::size_t defaultPictureCacheBudget =
    (sizeof(void*) >= 8 ? std::size_t{256} : std::size_t{128}) << 20;

class PictureCache {
public:
    explicit PictureCache(std::size_t budgetBytes = defaultPictureCacheBudget)
        : budgetBytes(budgetBytes) {}

    // newest has just been built: it becomes the most recent, and the pixels of the least
    // recent slides are released while the total is over the budget. newest and alsoKeep
    // (the slide on screen, when another is being built) are never released.
    void keep(SlidePicture& newest, const SlidePicture* alsoKeep = nullptr);
    // The slide goes away: it is no longer tracked.
    void forget(const SlidePicture& slide);
    // Bytes of pixels held by the tracked slides.
    std::size_t bytesHeld() const;

    std::size_t budgetBytes;

private:
    std::vector<SlidePicture*> recent;  // least recent first
};

}  // namespace slideshow
