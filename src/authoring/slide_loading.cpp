/*
 * Gathers one slide's picture, caption and clip into a LoadedSlide, fetching the files through the
 * caller's reader. Three steps run in turn on that shared object, each filling its part of the
 * slide and adding its messages. A failure in one doesn't stop the next, so a single call can
 * report a bad picture, a bad caption and a bad clip. Picture failures go to errors, caption and
 * clip failures to companionErrors, because a slide can still be used without its companions.
 */
#include "authoring/slide_loading.h"

#include <utility>

#include "authoring/content_checks.h"
#include "show/folder_pictures.h"
#include "text/display_text.h"

namespace slideshow {

namespace {

// Needs at least two names; the callers come here only when they hold more than one.
std::string someOf(const std::vector<std::string>& names) { return names[0] + ", " + names[1]; }

void loadPicture(const std::string& name, std::string_view shortName,
                 const PictureSettings& settings, const SlideFileReader& read,
                 DecodeBudget* budget, LoadedSlide& loaded) {
    SlideFileRead file = read(name);
    if (!file.error.empty()) {
        loaded.errors.push_back(std::move(file.error));
        return;
    }
    // macOS leaves "._NAME" files of its own beside the real ones on other disks.
    const bool startsAsJpeg =
        file.bytes.size() >= 2 && file.bytes[0] == 0xFF && file.bytes[1] == 0xD8;
    // Has to be worked out before the bytes are moved into preparePicture. A real JPEG whose name
    // happens to start with "._" is still treated as a picture.
    const bool resourceFile = shortName.starts_with("._") && !startsAsJpeg;
    PreparedPicture picture = preparePicture(std::move(file.bytes), settings, budget);
    if (resourceFile) {
        loaded.errors.push_back(name + ": not a JPEG (a macOS resource file?)");
    } else if (!picture.error.empty()) {
        loaded.errors.push_back(name + ": " + picture.error);
    }
    for (const std::string& warning : picture.warnings) {
        loaded.warnings.push_back(name + ": " + warning);
    }
    for (const std::string& note : picture.notes) loaded.notes.push_back(name + ": " + note);
    // The bytes are set even when preparePicture reported an error, so look at errors before using
    // the picture.
    loaded.slide.picture = std::move(picture.bytes);
}

void loadCaption(const SlideFiles& files, const SlideFileReader& read, LoadedSlide& loaded) {
    const std::vector<std::string>& captions = files.captions;
    if (captions.empty()) return;
    if (captions.size() > 1) {
        loaded.companionErrors.push_back(files.picture + ": more than one caption beside it (" +
                                         someOf(captions) + ")");
        return;
    }
    SlideFileRead text = read(captions[0]);
    if (!text.error.empty()) {
        loaded.companionErrors.push_back(std::move(text.error));
        return;
    }
    std::string caption = captionText(text.bytes);
    // NUL is valid UTF-8, so the check below would let it through.
    if (caption.find('\0') != std::string::npos) {
        loaded.companionErrors.push_back(captions[0] + ": a caption can't hold a NUL byte");
        return;
    }
    if (!isValidUtf8(caption)) {
        loaded.warnings.push_back(captions[0] +
                                  ": not UTF-8 text; stored as it is, and it may show garbled");
    }
    loaded.slide.caption = std::move(caption);
}

void loadClip(const SlideFiles& files, const SlideFileReader& read, LoadedSlide& loaded) {
    const std::vector<std::string>& clips = files.clips;
    if (clips.empty()) return;
    if (clips.size() > 1) {
        loaded.companionErrors.push_back(files.picture + ": more than one clip beside it (" +
                                         someOf(clips) + ")");
        return;
    }
    SlideFileRead clip = read(clips[0]);
    if (!clip.error.empty()) {
        loaded.companionErrors.push_back(std::move(clip.error));
        return;
    }
    std::string description;
    // The description is for a clip that decodes, so it becomes a note only after this check has
    // passed.
    if (std::string problem = checkClip(clip.bytes, &description); !problem.empty()) {
        loaded.companionErrors.push_back(clips[0] + ": " + problem);
        return;
    }
    loaded.notes.push_back(clips[0] + ": " + description);
    loaded.slide.sound = std::move(clip.bytes);
}

}  // namespace

LoadedSlide loadSlide(const SlideFiles& files, std::string slideName,
                      const PictureSettings& settings, const SlideFileReader& read,
                      DecodeBudget* budget) {
    LoadedSlide loaded;
    loaded.slide.name = std::move(slideName);
    // loadPicture gets a view into loaded.slide.name, so the name must be stored first and stay
    // unchanged during the call.
    loadPicture(files.picture, loaded.slide.name, settings, read, budget, loaded);
    loadCaption(files, read, loaded);
    loadClip(files, read, loaded);
    return loaded;
}

}  // namespace slideshow
