/*
 * Sorts a folder's entries into lists, finds the captions and clips that belong to a picture, and
 * cleans caption text. sortFolder comes first; its files list then goes to companionNames, which
 * keeps that order, so a caller taking the front name gets the first in natural order. Extensions
 * match in any case, but stems must match exactly.
 */
#include "show/folder_pictures.h"

#include <algorithm>

#include "show/natural_order.h"
#include "text/utf16_text.h"

namespace slideshow {

namespace {

std::string lowered(std::string_view text) {
    std::string result(text);
    // The characters go in as unsigned char because std::tolower is undefined for negative values.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::string_view extensionOf(std::string_view name) {
    return name.substr(nameStem(name).size());
}

void sortNaturally(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
}

}  // namespace

bool isHiddenName(std::string_view name) { return !name.empty() && name[0] == '.'; }

bool isJpegName(std::string_view name) {
    const std::string extension = lowered(extensionOf(name));
    return extension == ".jpg" || extension == ".jpeg";
}

std::string_view nameStem(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // Without the test for "..", its last dot would leave "." as the stem. A leading dot starts no
    // extension, so ".jpg" alone is no JPEG name.
    if (dot == std::string_view::npos || dot == 0 || name == "..") return name;
    return name.substr(0, dot);
}

FolderPictures sortFolder(const FolderListing& entries) {
    FolderPictures sorted;
    for (const FolderEntry& entry : entries) {
        if (!entry.isFolder) sorted.files.push_back(entry.name);
        // The hidden test comes before the picture test, so "._a.jpg" never becomes a picture.
        if (isHiddenName(entry.name)) {
            sorted.hidden.push_back(entry.name);
        } else if (entry.isFolder) {
            sorted.folders.push_back(entry.name);
        } else if (isJpegName(entry.name)) {
            sorted.pictures.push_back(entry.name);
        }
    }
    sortNaturally(sorted.pictures);
    sortNaturally(sorted.hidden);
    sortNaturally(sorted.folders);
    sortNaturally(sorted.files);
    return sorted;
}

CompanionNames companionNames(std::string_view picture, const std::vector<std::string>& files) {
    const std::string_view stem = nameStem(picture);
    CompanionNames companions;
    for (const std::string& name : files) {
        if (name.size() <= stem.size() || std::string_view(name).substr(0, stem.size()) != stem) {
            continue;
        }
        // Everything after the stem must be the extension: for "a.jpg", "a.TXT" is a caption,
        // while "a.b.txt" leaves ".b.txt" and is passed over.
        const std::string extension = lowered(std::string_view(name).substr(stem.size()));
        if (extension == ".txt") {
            companions.captions.push_back(name);
        } else if (extension == ".mp3" || extension == ".mp2" || extension == ".mp1") {
            companions.clips.push_back(name);
        }
    }
    return companions;
}

std::string captionText(std::span<const std::uint8_t> bytes) {
    // When the conversion gives no value, the bytes are taken as they stand. The UTF-8 mark is
    // removed afterwards, so it goes in either case.
    std::string text = utf16ToUtf8(bytes).value_or(std::string(bytes.begin(), bytes.end()));
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

}  // namespace slideshow
