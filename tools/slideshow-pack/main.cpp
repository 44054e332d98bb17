// slideshow-pack: builds, lists, checks and extracts show packages.

#include <cstdio>
#include <cstring>

#include "commands.h"
#include "embed.h"

namespace slideshow { int runExportHtml(int argc, char** argv); }

int main(int argc, char** argv) {
    using namespace slideshow;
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
        {"export-html", runExportHtml},
    };
    for (const Subcommand& subcommand : subcommands) {
        if (std::strcmp(command, subcommand.name) == 0) {
            return subcommand.run(argc - 1, argv + 1);
        }
    }
    std::fprintf(stderr, "slideshow-pack: unknown command '%s'\n", command);
    return usageError(nullptr);
}
