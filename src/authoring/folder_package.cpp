#include "authoring/folder_package.h"

#include <utility>

#include "authoring/content_checks.h"
#include "show/folder_pictures.h"
#include "show/package_writer.h"
#include "show/show_settings.h"
#include "text/display_text.h"

namespace slideshow {

namespace {

std::string someOf(const std::vector<std::string>& names) {
    std::string text = names[0] + ", " + names[1];
    if (names.size() > 2) text += ", ...";
    return text;
}

std::string leftOut(std::size_t count, const char* one, const char* many,
                    const std::vector<std::string>& names) {
    std::string text = "note: left out " + std::to_string(count) + " " + (count == 1 ? one : many);
    text += " (" + (names.size() == 1 ? names[0] : someOf(names)) + ")";
    return text;
}

// One slide's files, with the problems create reports for them; bad counts its bad inputs.
struct SlideLoad {
    PackageSlide slide;
    std::vector<std::string> messages;
    std::size_t bad = 0;
};

void loadPicture(const std::string& name, const PictureSettings& settings,
                 const FolderFileReader& read, SlideLoad& load) {
    std::vector<std::uint8_t> file;
    if (!read(name, file)) {
        load.messages.push_back(name + ": can't be read");
        ++load.bad;
        return;
    }
    PreparedPicture picture = preparePicture(std::move(file), settings);
    for (const std::string& note : picture.notes) load.messages.push_back(name + ": " + note);
    for (const std::string& warning : picture.warnings) {
        load.messages.push_back("warning: " + name + ": " + warning);
    }
    if (!picture.error.empty()) {
        load.messages.push_back(name + ": " + picture.error);
        ++load.bad;
        return;
    }
    load.slide.picture = std::move(picture.bytes);
}

void loadCaption(const std::string& picture, const std::vector<std::string>& captions,
                 const FolderFileReader& read, SlideLoad& load) {
    if (captions.empty()) return;
    if (captions.size() > 1) {
        load.messages.push_back(picture + ": more than one caption beside it (" +
                                someOf(captions) + ")");
        ++load.bad;
        return;
    }
    std::vector<std::uint8_t> bytes;
    if (!read(captions[0], bytes)) {
        load.messages.push_back(captions[0] + ": can't be read");
        ++load.bad;
        return;
    }
    std::string caption = captionText(bytes);
    if (caption.find('\0') != std::string::npos) {
        load.messages.push_back(captions[0] + ": a caption can't hold a NUL byte");
        ++load.bad;
        return;
    }
    if (!isValidUtf8(caption)) {
        load.messages.push_back("warning: " + captions[0] +
                                ": not UTF-8 text; stored as it is, and it may show garbled");
    }
    load.slide.caption = std::move(caption);
}

void loadClip(const std::string& picture, const std::vector<std::string>& clips,
              const FolderFileReader& read, SlideLoad& load) {
    if (clips.empty()) return;
    if (clips.size() > 1) {
        load.messages.push_back(picture + ": more than one clip beside it (" + someOf(clips) +
                                ")");
        ++load.bad;
        return;
    }
    std::vector<std::uint8_t> bytes;
    if (!read(clips[0], bytes)) {
        load.messages.push_back(clips[0] + ": can't be read");
        ++load.bad;
        return;
    }
    std::string description;
    if (std::string problem = checkClip(bytes, &description); !problem.empty()) {
        load.messages.push_back(clips[0] + ": " + problem);
        ++load.bad;
        return;
    }
    load.messages.push_back(clips[0] + ": " + description);
    load.slide.sound = std::move(bytes);
}

std::string badInputs(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " bad input" : " bad inputs");
}

}  // namespace

FolderPackage buildFolderPackage(const FolderListing& entries, std::string_view title,
                                 const PictureSettings& settings, const FolderFileReader& read,
                                 const FolderProgress& progress) {
    FolderPackage result;
    const FolderPictures sorted = sortFolder(entries);
    if (!sorted.hidden.empty()) {
        result.messages.push_back(
            leftOut(sorted.hidden.size(), "hidden entry", "hidden entries", sorted.hidden));
    }
    if (!sorted.folders.empty()) {
        result.messages.push_back(
            leftOut(sorted.folders.size(), "sub-folder", "sub-folders", sorted.folders));
    }
    if (sorted.pictures.empty()) {
        result.error = "no .jpg or .jpeg pictures to make a show of";
        return result;
    }

    PackageContents contents;
    contents.title = std::string(title);
    // A new show gets the settings block with its defaults.
    contents.settings = ShowSettings{};
    std::size_t bad = 0;
    for (std::size_t i = 0; i < sorted.pictures.size(); ++i) {
        const std::string& name = sorted.pictures[i];
        if (progress) progress(i, sorted.pictures.size(), name);
        SlideLoad load;
        load.slide.name = name;
        loadPicture(name, settings, read, load);
        const CompanionNames companions = companionNames(name, sorted.files);
        loadCaption(name, companions.captions, read, load);
        loadClip(name, companions.clips, read, load);
        result.messages.insert(result.messages.end(), load.messages.begin(),
                               load.messages.end());
        bad += load.bad;
        if (load.bad == 0) contents.slides.push_back(std::move(load.slide));
    }
    if (progress) progress(sorted.pictures.size(), sorted.pictures.size(), {});
    if (bad > 0) {
        result.error = badInputs(bad) + "; no show was made";
        return result;
    }
    PackageWriteResult written = writePackage(std::move(contents));
    if (!written.error.empty()) {
        result.error = std::move(written.error);
        return result;
    }
    result.bytes = std::move(written.bytes);
    return result;
}

}  // namespace slideshow
