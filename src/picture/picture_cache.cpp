/*
 * Tracks which slides hold decoded pixels, in order of building, and releases the oldest ones when
 * their sum exceeds the budget.
 */
#include "picture/picture_cache.h"

#include <algorithm>

namespace slideshow {

void PictureCache::keep(SlidePicture& newest, const SlidePicture* alsoKeep) {
    // Slides whose pixels went another way (a failed rebuild) need no place in the list.
    std::erase_if(recent,
                  [&](const SlidePicture* slide) { return slide == &newest || !slide->pixels(); });
    // The erase above dropped any earlier entry for newest, so each slide is listed, and counted,
    // once.
    recent.push_back(&newest);
    std::size_t total = bytesHeld();
    for (auto it = recent.begin(); total > budgetBytes && it != recent.end();) {
        SlidePicture* slide = *it;
        if (slide == &newest || slide == alsoKeep) {
            ++it;
            continue;
        }
        // Subtract first: pixelBytes is 0 once the pixels are released.
        total -= slide->pixelBytes();
        slide->releasePixels();
        it = recent.erase(it);
    }
}

void PictureCache::forget(const SlidePicture& slide) {
    std::erase(recent, &slide);
}

std::size_t PictureCache::bytesHeld() const {
    std::size_t total = 0;
    for (const SlidePicture* slide : recent) total += slide->pixelBytes();
    return total;
}

}  // namespace slideshow
