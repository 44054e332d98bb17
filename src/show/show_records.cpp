// The show over a package read in pieces: its records are read as the slides need them.

#include "show/show.h"

#include "show/lazy_settings_block.h"

namespace slideshow {

// The order matters: startingSettings reads the package held in lazy_, so the move comes first,
// and records_ takes its size from slides, so makeSlides must run before the reset.
void Show::initFromSource(LazyPackage package) {
    lazy_.emplace(std::move(package));
    takeHeader(lazy_->header());
    const ShowSettings settings = startingSettings(*lazy_);
    makeSlides(lazy_->rowCount());
    records_.reset(slides.size());
    slideTimes.clear();
    for (std::size_t row = 0; row < slides.size(); ++row) {
        slideTimes.push_back(slideTimeSteps(settings, row));
    }
    takeStartingSettings(settings);
    layoutWindow();
    showFirstWithPicture(-1, 1, false);
}

void Show::needRecord(int index) {
    if (!lazy_) return;
    // Asked before fetch, since fetch may load the record; the slide is attached only when its
    // record was not held already.
    const bool attached = records_.held(index);
    const int playing = player_.clipPlaying() ? player_.slideIndex() : -1;
    const LoadedRecord* loaded = records_.fetch(*lazy_, index, currentIndex_, playing);
    if (loaded && !attached) slideAt(index).attachEntry(loaded->record);
}

void Show::prefetchAfter(int index) {
    if (!lazy_ || slides.size() < 2) return;
    // Wraps round: in a show of 5 slides, index 4 leads to slide 0.
    const int next = (index + 1) % slideCount();
    if (!records_.held(next)) lazy_->prefetch(static_cast<std::size_t>(next));
}

}  // namespace slideshow
