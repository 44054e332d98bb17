// `slideshow-pack set`: changes the settings block of an existing package, leaving its slides
// as they are. Settings not named keep the values the package plays with now.

#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "file_io.h"
#include "file_layer.h"
#include "package_file.h"
#include "settings_options.h"
#include "show/show_settings_block.h"

namespace slideshow {

namespace {

// The command line as parsed. values and flags wait here until the package is loaded, since they
// are applied on top of its current settings.
struct SetOptions {
    std::string package;
    std::string output;  // the package itself when empty
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> flags;
    std::optional<std::string> timesFile;
    bool clearTimes = false;
    bool remove = false;
};

// Returns 0 once options is complete, otherwise what usageError returns. output is then filled in,
// so runSet needn't handle the empty case.
int parseSetOptions(int argc, char** argv, SetOptions& options) {
    std::vector<std::string> operands;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool valued = argument == "-o" || argument == "--times" || isSettingsOption(argument);
        // This one test covers every option that takes a value, so no ++i below can run past argv.
        // The value is taken as it stands, even when it begins with a dash.
        if (valued && i + 1 >= argc) return usageError((argument + " needs a value").c_str());
        if (argument == "-o") {
            options.output = argv[++i];
        } else if (argument == "--times") {
            options.timesFile = argv[++i];
        } else if (valued) {
            options.values.emplace_back(argument, argv[++i]);
        } else if (isSettingsFlag(argument)) {
            options.flags.push_back(argument);
        } else if (argument == "--clear-times") {
            options.clearTimes = true;
        } else if (argument == "--remove") {
            options.remove = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return usageError(("set: unknown option '" + argument + "'").c_str());
        } else {
            // A lone "-" lands here too and counts as a package name.
            operands.push_back(argument);
        }
    }
    if (operands.size() != 1) return usageError("set needs one PACKAGE");
    // -o isn't a change: with only -o and a package, the command is refused.
    const bool changes = !options.values.empty() || !options.flags.empty() ||
                         options.timesFile || options.clearTimes;
    if (!changes && !options.remove) return usageError("set needs a setting to change");
    if (changes && options.remove) return usageError("set: --remove takes no other setting");
    options.package = operands[0];
    if (options.output.empty()) options.output = options.package;
    return 0;
}

// The names of the package's slides in row order; "" for a row that can't be walked.
std::vector<std::string> slideNames(const ShowPackage& package) {
    std::vector<std::string> names;
    for (std::size_t row = 0; row < package.rowCount(); ++row) {
        const RecordWalk walked = package.walk(row);
        // An unreadable row still gets an entry, so that an index into names stays the row number;
        // leaving it out would shift every later name.
        names.emplace_back(walked.fault == RecordFault::none ? walked.record.name : "");
    }
    return names;
}

}  // namespace

// Builds the complete new package in memory and writes it as the last step, so a bad setting or
// times file returns before the output is touched.
int runSet(int argc, char** argv) {
    SetOptions options;
    if (const int status = parseSetOptions(argc, argv, options); status != 0) return status;
    // file owns the bytes that package views, so it must live until the new bytes are built.
    const auto file = loadPackageFile(options.package);
    if (!file->package) return fail(file->error);
    const ShowPackage& package = *file->package;

    std::vector<std::uint8_t> bytes;
    if (options.remove) {
        bytes = withoutSettingsBlock(package);
    } else {
        ShowSettings settings = startingSettings(package);
        for (const auto& [option, value] : options.values) {
            if (std::string error = applySettingsOption(option, value, settings); !error.empty()) {
                return fail(error + "; nothing was written");
            }
        }
        // Flags follow all the valued options, wherever they stood on the command line.
        for (const std::string& flag : options.flags) applySettingsFlag(flag, settings);
        // Clearing comes before the times file is read in: when both are given, the file's times
        // are the ones stored.
        if (options.clearTimes) settings.slideTimes.clear();
        if (options.timesFile) {
            TimesRead times = readTimesFile(*options.timesFile, slideNames(package));
            if (!times.error.empty()) return fail(times.error + "; nothing was written");
            settings.slideTimes = std::move(times.times);
        }
        PackageWriteResult written = withSettingsBlock(package, settings);
        if (!written.error.empty()) return fail(written.error + "; nothing was written");
        bytes = std::move(written.bytes);
    }
    // The output may be the package just read. Its contents are already in memory, so replacing
    // the file doesn't disturb the source.
    const std::string error = writeFileReplacing(pathFromText(options.output), bytes);
    if (!error.empty()) return fail(error);
    return 0;
}

}  // namespace slideshow
