#pragma once
// Finding the pictures that create's inputs name: a file is itself; a folder gives its .jpg
// and .jpeg files in natural order and, when recursive, its sub-folders' after them.

#include <filesystem>
#include <string>
#include <vector>

namespace slideshow {

struct Discovery {
    // One group per input, in the order given: a named file alone, or a folder's pictures.
    std::vector<std::vector<std::filesystem::path>> groups;
    std::vector<std::string> notes;   // what was left out on purpose (hidden files, sub-folders)
    std::vector<std::string> errors;  // inputs that are missing or give no pictures
};

// A folder is sorted out as the players sort it (show/folder_pictures.h).
Discovery discoverPictures(const std::vector<std::string>& inputs, bool recursive);

}  // namespace slideshow
