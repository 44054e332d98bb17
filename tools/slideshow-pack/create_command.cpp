// `slideshow-pack create`: builds a package from pictures, captions and clips.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "commands.h"
#include "content_checks.h"
#include "file_io.h"
#include "show/package_writer.h"
#include "show_options.h"

namespace slideshow {

namespace {

namespace fs = std::filesystem;

struct CreateOptions {
    std::string output;
    PackageContents contents;  // header fields; the slides come from the inputs
    std::vector<std::string> inputs;
};

bool isJpegName(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".jpg" || extension == ".jpeg";
}

// Returns 0 when the options were understood, else the exit status to end with.
int parseOptions(int argc, char** argv, CreateOptions& options) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            options.inputs.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--sync" || argument == "--no-sync") {
            options.contents.synchronize = argument == "--sync" ? 1 : 0;
            continue;
        }
        if (argument != "-o" && argument != "--title" && argument != "--size" &&
            argument != "--delay") {
            return usageError(("unknown option '" + argument + "'").c_str());
        }
        if (i + 1 >= argc) {
            return usageError((argument + " needs a value").c_str());
        }
        const std::string value = argv[++i];
        if (argument == "-o") {
            options.output = value;
        } else if (argument == "--title") {
            options.contents.title = value;
        } else if (argument == "--size") {
            const auto area = parseSlideArea(value);
            if (!area) {
                return fail("bad size '" + value + "': give WIDTHxHEIGHT, each 1 to 65535");
            }
            options.contents.defaultWidth = area->width;
            options.contents.defaultHeight = area->height;
        } else {
            const auto ticks = parseDelayTicks(value);
            if (!ticks) {
                return fail("bad delay '" + value +
                            "': give seconds in steps of 0.1, for example 2 or 0.5");
            }
            options.contents.delayTicks = *ticks;
        }
    }
    if (options.output.empty()) {
        return usageError("create needs -o OUT");
    }
    if (options.inputs.empty()) {
        return usageError("create needs at least one INPUT");
    }
    if (options.contents.title.size() > 79) {
        return fail("the title is " + std::to_string(options.contents.title.size()) +
                    " bytes long; at most 79 fit");
    }
    return 0;
}

// The pictures an INPUT names: itself, or a folder's JPEG files in name order.
std::string collectPictures(const std::string& input, std::vector<fs::path>& pictures) {
    std::error_code code;
    const fs::file_status status = fs::status(input, code);
    if (!fs::exists(status)) {
        return input + ": no such file or folder";
    }
    if (!fs::is_directory(status)) {
        pictures.emplace_back(input);
        return {};
    }
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(input, code)) {
        if (entry.is_regular_file(code) && isJpegName(entry.path())) {
            found.push_back(entry.path());
        }
    }
    if (code) {
        return input + ": " + code.message();
    }
    if (found.empty()) {
        return input + ": the folder holds no .jpg or .jpeg pictures";
    }
    std::sort(found.begin(), found.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    pictures.insert(pictures.end(), found.begin(), found.end());
    return {};
}

fs::path companion(const fs::path& picture, const char* extension) {
    fs::path path = picture;
    path.replace_extension(extension);
    return path;
}

// A caption file's text without its closing line breaks.
std::string captionText(const std::vector<std::uint8_t>& bytes) {
    std::string text(bytes.begin(), bytes.end());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

std::string loadSlide(const fs::path& picture, PackageSlide& slide) {
    slide.name = picture.filename().string();
    FileRead read = readFile(picture);
    if (!read.error.empty()) {
        return read.error;
    }
    if (std::string problem = checkPicture(read.bytes); !problem.empty()) {
        return picture.string() + ": " + problem;
    }
    slide.picture = std::move(read.bytes);

    std::error_code code;
    const fs::path caption = companion(picture, ".txt");
    if (fs::exists(caption, code)) {
        FileRead text = readFile(caption);
        if (!text.error.empty()) {
            return text.error;
        }
        slide.caption = captionText(text.bytes);
        if (slide.caption->find('\0') != std::string::npos) {
            return caption.string() + ": a caption can't hold a NUL byte";
        }
    }

    std::vector<fs::path> clips;
    for (const char* extension : {".mp3", ".mp2", ".mp1"}) {
        if (fs::path clip = companion(picture, extension); fs::exists(clip, code)) {
            clips.push_back(clip);
        }
    }
    if (clips.size() > 1) {
        return picture.string() + ": more than one clip beside it (" + clips[0].string() +
               ", " + clips[1].string() + ")";
    }
    if (!clips.empty()) {
        FileRead clip = readFile(clips[0]);
        if (!clip.error.empty()) {
            return clip.error;
        }
        std::string description;
        if (std::string problem = checkClip(clip.bytes, &description); !problem.empty()) {
            return clips[0].string() + ": " + problem;
        }
        std::printf("%s: %s\n", clips[0].string().c_str(), description.c_str());
        slide.sound = std::move(clip.bytes);
    }
    return {};
}

}  // namespace

int runCreate(int argc, char** argv) {
    CreateOptions options;
    if (const int status = parseOptions(argc, argv, options); status != 0) {
        return status;
    }
    std::vector<fs::path> pictures;
    for (const std::string& input : options.inputs) {
        if (std::string error = collectPictures(input, pictures); !error.empty()) {
            return fail(error);
        }
    }
    for (const fs::path& picture : pictures) {
        PackageSlide slide;
        if (std::string error = loadSlide(picture, slide); !error.empty()) {
            return fail(error);
        }
        options.contents.slides.push_back(std::move(slide));
    }
    const PackageWriteResult written = writePackage(options.contents);
    if (!written.error.empty()) {
        return fail(written.error);
    }
    if (std::string error = writeFileReplacing(options.output, written.bytes); !error.empty()) {
        return fail(error);
    }
    return 0;
}

}  // namespace slideshow
