/*
 * Turns the arguments of create into CreateOptions. One loop goes through them: the two sets and
 * the settings functions tell flags from options with a value, setFlag and setValue store them,
 * and the rest become inputs. An options file is spliced into the list where it is named, so its
 * lines pass through the same loop. For options that hold one value, the last one given counts. A
 * bad value ends the parse at once; the output, the inputs and the title are checked after the
 * loop.
 */
#include "create_options.h"

#include <filesystem>
#include <set>

#include "commands.h"
#include "file_io.h"
#include "file_layer.h"
#include "settings_options.h"
#include "show/show_package.h"
#include "utf8_text.h"
#include "work_sharing.h"

namespace slideshow {

namespace {

// These sets decide which options exist and whether a value follows; the work is done in setFlag
// and setValue. A new name has to be added in both places: a flag that is only listed here is
// accepted and does nothing, and a valued option would be read as a quality.
const std::set<std::string> flags = {"--sync",      "--no-sync", "--keep-pictures", "--recursive",
                                     "--quiet",     "-q",        "--skip-bad",      "--strict",
                                     "--force"};
const std::set<std::string> valued = {"-o",     "--title",   "--size",         "--delay",
                                      "--sort", "--quality", "--picture-size", "--times",
                                      "--options", "--memory"};

void setFlag(const std::string& flag, CreateOptions& options) {
    if (flag == "--sync" || flag == "--no-sync") options.contents.synchronize = flag == "--sync";
    if (flag == "--keep-pictures") options.keepPictures = true;
    if (flag == "--recursive") options.recursive = true;
    if (flag == "--quiet" || flag == "-q") options.quiet = true;
    if (flag == "--skip-bad") options.skipBad = true;
    if (flag == "--strict") options.strict = true;
    if (flag == "--force") options.force = true;
}

// At most three characters are taken, so the value stays below 1000 and can't overflow. "90" and
// "090" both give 90; "0", "101", "+5" and an empty text give nothing.
std::optional<int> parseQuality(const std::string& text) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 100) return std::nullopt;
    return value;
}

// Returns 0, or the exit status after printing what is wrong with the value.
int setValue(const std::string& option, const std::string& value, CreateOptions& options) {
    if (option == "-o") {
        options.output = value;
    } else if (option == "--title") {
        options.contents.title = value;
    } else if (option == "--size" || option == "--picture-size") {
        const auto area = parseSlideArea(value);
        if (!area) {
            return fail("bad " + option.substr(2) + " '" + value +
                        "': give WIDTHxHEIGHT, each 1 to 65535");
        }
        // Both options share the parser and the message, which gets its name from the option
        // without its two dashes: "bad picture-size ...".
        if (option == "--size") {
            options.contents.defaultWidth = area->width;
            options.contents.defaultHeight = area->height;
        } else {
            options.pictureSize = area;
        }
    } else if (option == "--delay") {
        const auto ticks = parseDelayTicks(value);
        if (!ticks) {
            return fail("bad delay '" + value +
                        "': give seconds in steps of 0.1, for example 2 or 0.5");
        }
        options.contents.delayTicks = *ticks;
    } else if (option == "--times") {
        options.timesFile = value;
    } else if (isSettingsOption(option)) {
        if (std::string error = applySettingsOption(option, value, *options.contents.settings);
            !error.empty()) {
            return fail(error);
        }
    } else if (option == "--sort") {
        if (value != "name" && value != "time") {
            return fail("bad sort '" + value + "': give name or time");
        }
        options.order = value == "time" ? PictureOrder::time : PictureOrder::name;
    } else if (option == "--memory") {
        const auto mebibytes = parseMemoryBudget(value);
        if (!mebibytes) return fail("bad memory '" + value + "': give MiB, 16 to 1048576");
        options.memory = *mebibytes;
    } else {
        // No name is tested here: --quality is what remains of the valued options, since --options
        // is handled by the caller before it gets this far.
        const auto quality = parseQuality(value);
        if (!quality) return fail("bad quality '" + value + "': give 1 to 100");
        options.quality = *quality;
    }
    return 0;
}

// Counts bytes and not characters, because the field in the package has a fixed size; a title of
// accented letters, two bytes each in UTF-8, reaches the limit at half as many characters. A title
// that is too long is an error, while invalid UTF-8 only adds a warning.
int checkTitle(const std::string& title, std::vector<std::string>& warnings) {
    const std::size_t limit = packageTitleSize - 1;
    if (title.size() > limit) {
        return fail("the title is " + std::to_string(utf8Length(title)) + " characters, " +
                    std::to_string(title.size()) + " bytes in UTF-8; at most " +
                    std::to_string(limit) + " bytes fit (" + std::to_string(limit) +
                    " characters without accents, fewer with them)");
    }
    if (!isValidUtf8(title)) {
        warnings.push_back("the title is not valid UTF-8; it is stored as it is");
    }
    return 0;
}

// The options of an options file, each line "OPTION" or "OPTION VALUE"; blank lines and lines
// starting with '#' are left out.
bool readOptionsFile(const std::string& path, std::vector<std::string>& arguments,
                     std::string& error) {
    const FileRead file = readFile(pathFromText(path), 1 << 20);
    if (!file.error.empty()) {
        error = file.error;
        return false;
    }
    const std::string text(file.bytes.begin(), file.bytes.end());
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its line break; start then goes past the size and ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Lines may end in CR LF; a CR left in place would become part of the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Only the first blank divides the line, so "--title My holiday show" gives the value "My
        // holiday show". Quotes are not special and would be stored with the value.
        const std::size_t blank = line.find(' ');
        const std::string option = line.substr(0, blank);
        // --options is refused inside a file, as a file that names itself would be read without
        // end. Inputs are refused too, since a line has to begin with a known option.
        if (option == "--options" || (!flags.contains(option) && !valued.contains(option) &&
                                      !isSettingsFlag(option) && !isSettingsOption(option))) {
            error = path + ": '" + option + "' is not an option create takes from a file";
            return false;
        }
        arguments.push_back(option);
        if (blank == std::string::npos) continue;
        std::string value = line.substr(blank + 1);
        // A times file named in an options file lies beside it.
        if (option == "--times" && pathFromText(value).is_relative()) {
            // With "shows/create-options.txt", the value "slide-times.txt" becomes
            // "shows/slide-times.txt", wherever the command is run.
            value = pathText(pathFromText(path).parent_path() / pathFromText(value));
        }
        arguments.push_back(std::move(value));
    }
    return true;
}

}  // namespace

int parseCreateOptions(int argc, char** argv, CreateOptions& options,
                       std::vector<std::string>& warnings) {
    // A new show gets the settings block with its defaults.
    options.contents.settings = ShowSettings{};
    std::vector<std::string> arguments(argv + 1, argv + argc);
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // A copy and not a reference, because the insert below can move the vector's elements.
        const std::string argument = arguments[i];
        // An empty argument, a single "-" and whatever follows "--" count as inputs.
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            options.inputs.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (flags.contains(argument)) {
            setFlag(argument, options);
        } else if (isSettingsFlag(argument)) {
            // Needs the settings block that was created at the top of this function, as setValue
            // does.
            applySettingsFlag(argument, *options.contents.settings);
        } else if (!valued.contains(argument) && !isSettingsOption(argument)) {
            // Tested before the missing value, so a misspelt option at the end is reported as
            // unknown.
            return usageError(("unknown option '" + argument + "'").c_str());
        } else if (i + 1 >= arguments.size()) {
            return usageError((argument + " needs a value").c_str());
        } else if (argument == "--options") {
            std::vector<std::string> more;
            std::string error;
            if (!readOptionsFile(arguments[++i], more, error)) return fail(error);
            // i stands on the file's name, so the new arguments come next in the loop. With
            // "--quality 80 --options F --title A", a quality in F replaces 80, and A replaces a
            // title in F.
            arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                             more.begin(), more.end());
        } else if (const int status = setValue(argument, arguments[++i], options); status != 0) {
            return status;
        }
    }
    if (options.output.empty()) {
        return usageError("create needs -o OUT");
    }
    if (options.inputs.empty()) {
        return usageError("create needs at least one INPUT");
    }
    // Checked once at the end, since a later --title may replace one that is too long.
    return checkTitle(options.contents.title, warnings);
}

}  // namespace slideshow
