// `slideshow-pack check`: the package's structure, then every slide's picture and clip.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "package_file.h"
#include "package_review.h"
#include "work_sharing.h"

namespace slideshow {

// Parses the arguments after argv[0], loads the package, has reviewPackage examine it and prints
// the findings. Notes go to stdout, warnings and problems to stderr. Only problems make the
// command fail; warnings alone still end in the ok line and status 0.
int runCheck(int argc, char** argv) {
    bool strict = false, quiet = false;
    std::uint64_t memory = defaultDecodeBudget;
    std::vector<const char*> operands;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--memory") == 0) {
            if (i + 1 >= argc) return usageError("check: --memory needs a value");
            // The increment steps over the value, and the error text below relies on it: argv[i]
            // is then the rejected value.
            const auto budget = parseMemoryBudget(argv[++i]);
            if (!budget) {
                return fail(std::string("bad memory '") + argv[i] + "': give MiB, 16 to 1048576");
            }
            memory = *budget;
        } else if (std::strcmp(argv[i], "--strict") == 0) {
            strict = true;
        } else if (std::strcmp(argv[i], "--quiet") == 0 || std::strcmp(argv[i], "-q") == 0) {
            quiet = true;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            // A lone - has no second character, so it passes as an operand.
            return usageError("check: unknown option");
        } else {
            operands.push_back(argv[i]);
        }
    }
    if (operands.size() != 1) {
        return usageError("check needs one PACKAGE");
    }
    const std::string path = operands[0];
    const auto file = loadPackageFile(path);
    if (!file->package) return fail(file->error);
    // Reached through file, which must therefore stay alive until the last use of package below.
    const ShowPackage& package = *file->package;
    // quiet switches off only the progress line; the findings and the closing ok line are printed
    // regardless.
    ProgressLine progress(!quiet);
    const PackageReview review = reviewPackage(package, strict, &progress, memory);
    for (const std::string& note : review.notes) {
        std::printf("%s: %s\n", path.c_str(), note.c_str());
    }
    for (const std::string& warning : review.warnings) {
        std::fprintf(stderr, "%s: warning: %s\n", path.c_str(), warning.c_str());
    }
    for (const std::string& problem : review.problems) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), problem.c_str());
    }
    // Decided after all findings are printed, so the user sees the full list and then the count.
    if (!review.problems.empty()) {
        std::fprintf(stderr, "%s: %zu problems found\n", path.c_str(), review.problems.size());
        return exitFailure;
    }
    std::printf("%s: ok, %zu slides\n", path.c_str(), package.rowCount());
    return 0;
}

}  // namespace slideshow
