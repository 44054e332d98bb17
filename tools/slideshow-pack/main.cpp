// slideshow-pack: builds, lists, checks and extracts show packages.

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "commands.h"
#include "embed.h"
#include "file_layer.h"

namespace slideshow {
int runExportHtml(int argc, char** argv);
int runExportSite(int argc, char** argv);
}  // namespace slideshow

int main(int rawArgc, char** rawArgv) {
    using namespace slideshow;
    // The arguments as UTF-8, which every command takes its paths and texts in.
    std::vector<std::string> arguments = programArguments(rawArgc, rawArgv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    const int argc = static_cast<int>(arguments.size());
    char** argv = pointers.data();
    if (argc < 2) {
        return usageError(nullptr);
    }
    const char* command = argv[1];
    if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0) {
        printUsage(stdout);
        return 0;
    }
    struct Subcommand {
        const char* name;
        int (*run)(int, char**);
    };
    constexpr Subcommand subcommands[] = {
        {"create", runCreate}, {"list", runList},   {"extract", runExtract},
        {"check", runCheck},   {"embed", runEmbed},     {"set", runSet},
        {"export-html", runExportHtml}, {"export-site", runExportSite},
    };
    for (const Subcommand& subcommand : subcommands) {
        if (std::strcmp(command, subcommand.name) != 0) continue;
        // The commands report failures as their status; what the library can still throw
        // (memory, threads) ends the command with a message, never an abort.
        try {
            return subcommand.run(argc - 1, argv + 1);
        } catch (const std::bad_alloc&) {
            return fail(std::string(command) + ": not enough memory; nothing was written");
        } catch (const std::exception& error) {
            return fail(std::string(command) + ": " + error.what() + "; nothing was written");
        }
    }
    std::fprintf(stderr, "slideshow-pack: unknown command '%s'\n", command);
    return usageError(nullptr);
}
