#pragma once
// Which files of a folder make a show, and in what order: its .jpg and .jpeg files (in any
// case) in natural order, hidden names (starting with '.') left out, and for a picture NAME.jpg
// the NAME.txt beside it as its caption and NAME.mp3, NAME.mp2 or NAME.mp1 as its clip. The
// tool's create and the players' folder play both take a folder this way.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_bytes.h"

namespace slideshow {

// Names starting with '.', which includes the "._NAME" files macOS leaves on other disks.
bool isHiddenName(std::string_view name);
bool isJpegName(std::string_view name);
// The name without its last extension ("a.b.jpg" gives "a.b"); a name whose only dot leads
// it has none.
std::string_view nameStem(std::string_view name);

// A folder's entries sorted out, each list in natural order.
struct FolderPictures {
    std::vector<std::string> pictures;  // the picture files
    std::vector<std::string> hidden;    // entries left out for their names
    std::vector<std::string> folders;   // sub-folders (not hidden)
    std::vector<std::string> files;     // every entry that is no folder, hidden or not
};
FolderPictures sortFolder(const FolderListing& entries);

// The companions of the picture named picture among a folder's file names. More than one
// caption or clip is the caller's to report.
struct CompanionNames {
    std::vector<std::string> captions;
    std::vector<std::string> clips;
};
CompanionNames companionNames(std::string_view picture, const std::vector<std::string>& files);

// A caption file's text without a leading byte-order mark or closing line breaks; text in
// UTF-16 with a byte-order mark (Notepad's "Unicode") is converted to UTF-8.
std::string captionText(std::span<const std::uint8_t> bytes);

}  // namespace slideshow
