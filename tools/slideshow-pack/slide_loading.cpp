#include "slide_loading.h"

#include "authoring/content_checks.h"
#include "file_io.h"
#include "file_layer.h"
#include "picture_discovery.h"
#include "show/folder_pictures.h"
#include "utf8_text.h"

namespace slideshow {

namespace fs = std::filesystem;

namespace {

std::string someOf(const std::vector<fs::path>& paths) {
    return pathText(paths[0]) + ", " + pathText(paths[1]);
}

void loadPicture(const fs::path& path, const PictureSettings& settings, DecodeBudget* budget,
                 LoadedSlide& loaded) {
    FileRead read = readFile(path);
    if (!read.error.empty()) {
        loaded.errors.push_back(read.error);
        return;
    }
    // macOS leaves "._NAME" files of its own beside the real ones on other disks.
    const bool startsAsJpeg =
        read.bytes.size() >= 2 && read.bytes[0] == 0xFF && read.bytes[1] == 0xD8;
    const bool resourceFile = pathText(path.filename()).starts_with("._") && !startsAsJpeg;
    PreparedPicture picture = preparePicture(std::move(read.bytes), settings, budget);
    if (resourceFile) {
        loaded.errors.push_back(pathText(path) + ": not a JPEG (a macOS resource file?)");
    } else if (!picture.error.empty()) {
        loaded.errors.push_back(pathText(path) + ": " + picture.error);
    }
    for (const std::string& warning : picture.warnings) {
        loaded.warnings.push_back(pathText(path) + ": " + warning);
    }
    for (const std::string& note : picture.notes) {
        loaded.notes.push_back(pathText(path) + ": " + note);
    }
    loaded.slide.picture = std::move(picture.bytes);
}

void loadCaption(const fs::path& picture, const std::vector<fs::path>& captions,
                 LoadedSlide& loaded) {
    if (captions.empty()) return;
    if (captions.size() > 1) {
        loaded.companionErrors.push_back(pathText(picture) +
                                         ": more than one caption beside it (" +
                                         someOf(captions) + ")");
        return;
    }
    FileRead text = readFile(captions[0]);
    if (!text.error.empty()) {
        loaded.companionErrors.push_back(text.error);
        return;
    }
    std::string caption = captionText(text.bytes);
    if (caption.find('\0') != std::string::npos) {
        loaded.companionErrors.push_back(pathText(captions[0]) +
                                         ": a caption can't hold a NUL byte");
        return;
    }
    if (!isValidUtf8(caption)) {
        loaded.warnings.push_back(pathText(captions[0]) +
                                  ": not UTF-8 text; stored as it is, and it may show garbled");
    }
    loaded.slide.caption = std::move(caption);
}

void loadClip(const fs::path& picture, const std::vector<fs::path>& clips, LoadedSlide& loaded) {
    if (clips.empty()) return;
    if (clips.size() > 1) {
        loaded.companionErrors.push_back(pathText(picture) + ": more than one clip beside it (" +
                                         someOf(clips) + ")");
        return;
    }
    FileRead clip = readFile(clips[0]);
    if (!clip.error.empty()) {
        loaded.companionErrors.push_back(clip.error);
        return;
    }
    std::string description;
    if (std::string problem = checkClip(clip.bytes, &description); !problem.empty()) {
        loaded.companionErrors.push_back(pathText(clips[0]) + ": " + problem);
        return;
    }
    loaded.notes.push_back(pathText(clips[0]) + ": " + description);
    loaded.slide.sound = std::move(clip.bytes);
}

}  // namespace

LoadedSlide loadSlide(const SlideInput& input, const PictureSettings& settings,
                      DecodeBudget* budget) {
    LoadedSlide loaded;
    loaded.slide.name = pathText(input.picture.filename());
    loadPicture(input.picture, settings, budget, loaded);
    loadCaption(input.picture, input.companions.captions, loaded);
    loadClip(input.picture, input.companions.clips, loaded);
    return loaded;
}

}  // namespace slideshow
