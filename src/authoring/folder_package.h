#pragma once
// A new show made from a folder's files as create makes it from a folder: the pictures in
// natural order, each with the caption and clip beside it, pictures fitted to the slide area,
// create's defaults and its show-settings block. The web page saves the files it plays so.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/picture_preparation.h"
#include "platform/file_bytes.h"

namespace slideshow {

// Reads the folder's file of that name into bytes; false when it can't be read.
using FolderFileReader = std::function<bool(std::string_view name, std::vector<std::uint8_t>&)>;
// Called before each picture is loaded: how many are done, of how many, and the next one's name.
using FolderProgress = std::function<void(std::size_t done, std::size_t total, std::string_view)>;

struct FolderPackage {
    std::vector<std::uint8_t> bytes;    // the package; empty when none was made
    // What create would print, in its order: notes, "warning: ..." and errors, each naming
    // its file.
    std::vector<std::string> messages;
    std::string error;                  // why no package was made ("" when one was)
};

// The package of the files entries lists (the folder's own files; sub-folders are left out
// with a note), titled title. Any bad input (a picture that does not decode, two captions or
// two clips beside a picture, a clip that does not decode) leaves no package, as create does
// without --skip-bad.
FolderPackage buildFolderPackage(const FolderListing& entries, std::string_view title,
                                 const PictureSettings& settings, const FolderFileReader& read,
                                 const FolderProgress& progress);

}  // namespace slideshow
