#include "show/slide.h"

namespace slideshow {

void Slide::attachEntry(const SlideRecord& record) {
    name = record.name;
    if (record.hasCaption) caption = record.caption;
    pictureData = record.picture.data();
    pictureSize = static_cast<std::int32_t>(record.picture.size());
    if (!record.sound.empty()) {
        soundData = record.sound.data();
        soundSize = static_cast<std::int32_t>(record.sound.size());
    }
}

void Slide::release() {
    stopSound(0);
    pixels.reset();
}

void Slide::startSound() {
    if (soundData != nullptr && soundSize != 0) player->play(soundData, soundSize, index);
}

std::int32_t Slide::stopSound(std::int32_t automatic) { return player->stop(automatic); }

}  // namespace slideshow
