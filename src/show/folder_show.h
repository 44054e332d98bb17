#pragma once
// A folder played as a show: its pictures in the order create takes them, each with the
// caption and clip beside it, the folder's name as the title and create's defaults for the
// rest. Only the names and captions are read at the start; each picture and clip is read
// when its slide needs it, so that the first slide of a large folder shows at once.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "show/slide_source.h"

namespace slideshow {

struct FolderShow {
    // A package of the slides' names and captions, without pictures or clips.
    std::vector<std::uint8_t> package;
    // Reads each slide's picture and clip; it uses the platform it was made with.
    std::unique_ptr<SlideSource> source;
};

// The show of the folder at path (UTF-8), or none with failure saying why ("PATH: the folder
// holds no .jpg or .jpeg pictures" and the like).
std::optional<FolderShow> openFolderShow(Platform& platform, std::string_view path,
                                         std::string& failure);

// The show's title for the folder at path: its last name, cut to the 79 bytes a title holds
// without splitting a UTF-8 character.
std::string folderTitle(std::string_view path);

}  // namespace slideshow
