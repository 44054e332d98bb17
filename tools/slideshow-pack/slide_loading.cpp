/*
 * Connects the loader that works on names to files on disk. Each path is turned into text for
 * messages and remembered under that text, and the read callback looks the path up again, so the
 * loader itself never handles a path.
 */
#include "slide_loading.h"

#include <map>

#include "file_io.h"
#include "file_layer.h"

namespace slideshow {

namespace fs = std::filesystem;

LoadedSlide loadSlide(const SlideInput& input, const PictureSettings& settings,
                      DecodeBudget* budget) {
    // Messages name each file by its path; the reader finds the path again by that name.
    std::map<std::string, fs::path> paths;
    // Must run for each file before loadSlide is called below, because the callback's paths.at
    // throws for a name that was not entered here.
    auto named = [&paths](const fs::path& path) {
        std::string name = pathText(path);
        paths.emplace(name, path);
        return name;
    };
    SlideFiles files{named(input.picture), {}, {}};
    for (const fs::path& caption : input.companions.captions) {
        files.captions.push_back(named(caption));
    }
    for (const fs::path& clip : input.companions.clips) files.clips.push_back(named(clip));
    auto read = [&paths](const std::string& name) {
        FileRead read = readFile(paths.at(name));
        return SlideFileRead{std::move(read.bytes), std::move(read.error)};
    };
    return loadSlide(files, pathText(input.picture.filename()), settings, read, budget);
}

}  // namespace slideshow
