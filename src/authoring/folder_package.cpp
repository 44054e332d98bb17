/*
 * Builds a show package in memory from a folder listing. sortFolder separates the pictures from
 * hidden entries and sub-folders; those two become notes, and the pictures go one at a time
 * through loadSlide, then together to writePackage. Messages pile up in result whatever the
 * outcome, while bytes is filled only on the last path, once writePackage reports no error. One
 * bad input means no package, but the loop still runs to its end so that the messages cover the
 * remaining pictures too.
 */
#include "authoring/folder_package.h"

#include <utility>

#include "authoring/slide_loading.h"
#include "show/folder_pictures.h"
#include "show/package_writer.h"
#include "show/show_settings.h"

namespace slideshow {

namespace {

// Needs at least two names; leftOut handles a single name itself.
std::string someOf(const std::vector<std::string>& names) {
    std::string text = names[0] + ", " + names[1];
    if (names.size() > 2) text += ", ...";
    return text;
}

// Three hidden names a, b and c give "note: left out 3 hidden entries (a, b, ...)". names must not
// be empty, which the callers check first.
std::string leftOut(std::size_t count, const char* one, const char* many,
                    const std::vector<std::string>& names) {
    std::string text = "note: left out " + std::to_string(count) + " " + (count == 1 ? one : many);
    text += " (" + (names.size() == 1 ? names[0] : someOf(names)) + ")";
    return text;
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
    // loadSlide passes a reader's error on unchanged, so the file's name has to go into the
    // message here.
    auto reader = [&read](const std::string& name) {
        SlideFileRead file;
        if (!read(name, file.bytes)) file.error = name + ": can't be read";
        return file;
    };
    std::size_t bad = 0;
    for (std::size_t i = 0; i < sorted.pictures.size(); ++i) {
        const std::string& name = sorted.pictures[i];
        if (progress) progress(i, sorted.pictures.size(), name);
        const CompanionNames companions = companionNames(name, sorted.files);
        LoadedSlide loaded =
            loadSlide({name, companions.captions, companions.clips}, name, settings, reader);
        // In create's order: notes, warnings, then what makes the inputs bad.
        std::vector<std::string>& messages = result.messages;
        messages.insert(messages.end(), loaded.notes.begin(), loaded.notes.end());
        for (const std::string& warning : loaded.warnings) {
            messages.push_back("warning: " + warning);
        }
        messages.insert(messages.end(), loaded.errors.begin(), loaded.errors.end());
        messages.insert(messages.end(), loaded.companionErrors.begin(),
                        loaded.companionErrors.end());
        // One slide can count more than once: a picture that fails and has two captions beside it
        // adds 1 + 1 = 2.
        const std::size_t slideBad =
            loaded.companionErrors.size() + (loaded.errors.empty() ? 0 : 1);
        if (slideBad == 0) contents.slides.push_back(std::move(loaded.slide));
        bad += slideBad;
    }
    // The closing call reports the full count with an empty name, and comes even when some inputs
    // were bad.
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
