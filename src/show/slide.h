#pragma once
// One slide: the view of a package entry (name, caption, picture, clip) with its picture
// cache, and the link to the show's sound player.

#include <cstdint>
#include <optional>
#include <string_view>

#include "picture/slide_picture.h"
#include "show/show_package.h"
#include "show/slide_source.h"
#include "sound/wave_player.h"

namespace slideshow {

class Slide : public SlidePicture {
public:
    Slide(int index, WavePlayer& player) : index_(index), player(&player) {}
    Slide(const Slide&) = delete;
    Slide& operator=(const Slide&) = delete;

    // Points the slide at the entry's fields inside the package.
    void attachEntry(const SlideRecord& record);
    // The entry's bytes go away: the slide points at nothing until it is attached again. Its
    // decoded pixels stay, as the picture cache decides.
    void detachEntry();
    // The slide's picture and clip are read from source as they are needed, not taken from
    // the entry; the source must outlive the slide.
    void useSource(SlideSource& source) { source_ = &source; }
    // With a source: reads the picture when the next build will decode it, and lets go of
    // its bytes once the build is done (the decoded pixels are cached).
    void readPictureIfNeeded();
    void dropReadPicture();
    // Stops the player, whatever it plays, and frees the decoded picture.
    void release();

    // Hands this slide's clip to the player, which cuts off whatever it played. A slide
    // without a clip leaves the player alone.
    void startSound();
    // The player's stop: with automatic set, a clip still playing is left alone (refused).
    StopResult stopSound(bool automatic);

    // The slide's position in the show; handed to the player with the clip.
    int index() const { return index_; }
    // None when the entry has no caption.
    std::optional<std::string_view> caption() const { return caption_; }

private:
    const std::uint8_t* soundData = nullptr;  // inside the package; null: no clip
    std::int32_t soundSize = 0;
    int index_;
    WavePlayer* player;
    std::string_view name;                     // never displayed
    std::optional<std::string_view> caption_;  // inside the package
    SlideSource* source_ = nullptr;
    FileBytesPtr readPicture;  // from the source, while a build needs it
    FileBytesPtr readClip;     // from the source, once the clip was first asked for
    bool clipAsked = false;
};

}  // namespace slideshow
