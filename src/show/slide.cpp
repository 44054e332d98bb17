/*
 * Binds a slide to bytes held elsewhere. An attached record supplies name, caption, picture and
 * clip; with a source set, picture bytes are read for a build and dropped afterwards, while the
 * clip is read once and kept.
 */
#include "show/slide.h"

namespace slideshow {

// A caption or clip that the record lacks is left as it was; detachEntry is what clears earlier
// ones.
void Slide::attachEntry(const SlideRecord& record) {
    name = record.name;
    if (record.hasCaption) caption_ = record.caption;
    setPicture(record.picture.data(), static_cast<std::int32_t>(record.picture.size()));
    if (!record.sound.empty()) {
        soundData = record.sound.data();
        soundSize = static_cast<std::int32_t>(record.sound.size());
    }
}

void Slide::detachEntry() {
    name = {};
    caption_.reset();
    setPicture(nullptr, 0);
    soundData = nullptr;
    soundSize = 0;
}

void Slide::release() {
    stopSound(false);
    releasePixels();
}

void Slide::readPictureIfNeeded() {
    if (!source_ || readPicture || pictureFailed() || (pixels() && !needsRebuild())) return;
    readPicture = source_->picture(index_);
    if (readPicture) {
        const auto bytes = readPicture->bytes();
        setPicture(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
}

void Slide::dropReadPicture() {
    if (!source_) return;
    // The picture lets go of the bytes before readPicture does, so it isn't left pointing at freed
    // memory.
    setPicture(nullptr, 0);
    readPicture.reset();
}

void Slide::startSound() {
    if (source_ && !clipAsked) {
        // Set before the read, so a clip that can't be read is not asked for again at the next
        // start.
        clipAsked = true;
        readClip = source_->clip(index_);
        if (readClip && !readClip->bytes().empty()) {
            soundData = readClip->bytes().data();
            soundSize = static_cast<std::int32_t>(readClip->bytes().size());
        }
    }
    if (soundData != nullptr && soundSize != 0) player->play(soundData, soundSize, index_);
}

StopResult Slide::stopSound(bool automatic) { return player->stop(automatic); }

}  // namespace slideshow
