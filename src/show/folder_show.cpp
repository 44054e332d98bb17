#include "show/folder_show.h"

#include <utility>

#include "show/folder_pictures.h"
#include "show/package_selection.h"
#include "show/package_writer.h"
#include "show/show_settings_block.h"

namespace slideshow {

namespace {

constexpr std::size_t titleBytes = 79;

bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::string inFolder(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && !isSeparator(path.back())) path += '/';
    return path + std::string(name);
}

struct FolderSlide {
    std::string picture;  // paths of the files
    std::string clip;     // empty: none
};

class FolderSlides final : public SlideSource {
public:
    FolderSlides(Platform& platform, std::vector<FolderSlide> slides)
        : platform(platform), slides(std::move(slides)) {}

    FileBytesPtr picture(int index) override { return read(at(index).picture); }
    FileBytesPtr clip(int index) override { return read(at(index).clip); }

private:
    const FolderSlide& at(int index) const { return slides[static_cast<std::size_t>(index)]; }
    FileBytesPtr read(const std::string& path) {
        FileBytesPtr file;
        if (path.empty() || platform.openWholeFile(path, file) != FileOpenResult::Opened) return {};
        return file;
    }

    Platform& platform;
    std::vector<FolderSlide> slides;
};

// The caption file's text as create stores it; a NUL ends it, since a caption can't hold one.
std::optional<std::string> readCaption(Platform& platform, const std::string& path) {
    FileBytesPtr file;
    if (platform.openWholeFile(path, file) != FileOpenResult::Opened || !file) return std::nullopt;
    std::string text = captionText(file->bytes());
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    return text;
}

}  // namespace

std::string folderTitle(std::string_view path) {
    while (path.size() > 1 && isSeparator(path.back())) path.remove_suffix(1);
    std::size_t start = path.size();
    while (start > 0 && !isSeparator(path[start - 1])) --start;
    std::string title(start < path.size() ? path.substr(start) : path);
    if (title.size() > titleBytes) {
        std::size_t end = titleBytes;
        // Back to the first byte of a character, which is no continuation byte.
        while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) --end;
        title.resize(end);
    }
    return title;
}

std::optional<FolderShow> openFolderShow(Platform& platform, std::string_view path,
                                         std::string& failure) {
    FolderListing entries;
    const FileOpenResult listed = platform.listFolder(path, entries);
    if (listed != FileOpenResult::Opened) {
        failure = openFailureText(path, listed);
        return std::nullopt;
    }
    const FolderPictures sorted = sortFolder(entries);
    if (sorted.pictures.empty()) {
        failure = std::string(path) + ": the folder holds no .jpg or .jpeg pictures";
        return std::nullopt;
    }
    // Create's defaults for the show's values; only the title is the folder's own.
    PackageContents contents;
    contents.title = folderTitle(path);
    std::vector<FolderSlide> slides;
    for (const std::string& name : sorted.pictures) {
        const CompanionNames companions = companionNames(name, sorted.files);
        PackageSlide slide;
        slide.name = name;
        // Where create would refuse two captions or two clips, the first in order is taken.
        if (!companions.captions.empty()) {
            slide.caption = readCaption(platform, inFolder(path, companions.captions.front()));
        }
        slides.push_back({inFolder(path, name),
                          companions.clips.empty() ? std::string()
                                                   : inFolder(path, companions.clips.front())});
        contents.slides.push_back(std::move(slide));
    }
    PackageWriteResult written = writePackage(std::move(contents));
    if (!written.error.empty()) {
        failure = std::string(path) + ": " + written.error;
        return std::nullopt;
    }
    // The show's settings are create's defaults, as a package made of the folder would carry.
    if (const auto plain = ShowPackage::accept(written.bytes)) {
        PackageWriteResult withSettings = withSettingsBlock(*plain, ShowSettings{});
        if (withSettings.error.empty()) written = std::move(withSettings);
    }
    return FolderShow{std::move(written.bytes),
                      std::make_unique<FolderSlides>(platform, std::move(slides))};
}

}  // namespace slideshow
