/*
 * Makes one executable file out of a player and a package. runEmbed tests the place of the output,
 * loads the package and has it reviewed, reads the player, and joins the bytes of the two with
 * appendPackage. The result is written as the last step but one, before the file is marked
 * executable, so a refusal on the way writes no output.
 */
#include "embed.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "commands.h"
#include "file_io.h"
#include "file_layer.h"
#include "package_file.h"
#include "package_review.h"
#include "show/appended_package.h"

namespace slideshow {

namespace {

namespace fs = std::filesystem;

// Empty when the package may be embedded; else why not, after printing what check finds.
std::string refusedByCheck(const char* path, const ShowPackage& package, bool force) {
    const PackageReview review = reviewPackage(package, false);
    if (review.problems.empty()) return {};
    for (const std::string& problem : review.problems) {
        std::fprintf(stderr, "%s: %s\n", path, problem.c_str());
    }
    // The problems are printed with force as well; the empty return then tells runEmbed to go on.
    if (force) {
        std::fprintf(stderr, "slideshow-pack: warning: embedding a package with %zu problems\n",
                     review.problems.size());
        return {};
    }
    const std::size_t count = review.problems.size();
    return std::string(path) + ": check finds " + std::to_string(count) +
           (count == 1 ? " problem" : " problems") +
           "; not embedded (--force embeds it all the same)";
}

}  // namespace

int runEmbed(int argc, char** argv) {
    const char* output = nullptr;
    const char* player = nullptr;
    const char* packagePath = nullptr;
    bool force = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--force") == 0) {
            force = true;
        } else if (std::strcmp(argv[i], "-o") == 0 || std::strcmp(argv[i], "--player") == 0) {
            if (i + 1 >= argc) return usageError("embed: an option needs a value");
            // A reference to one of the two pointers, so that a single assignment serves both
            // options.
            const char*& target = std::strcmp(argv[i], "-o") == 0 ? output : player;
            target = argv[i + 1];
            // Steps over the value, which would otherwise be taken for the package or an option.
            ++i;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            return usageError("embed: unknown option");
        } else if (packagePath) {
            return usageError("embed takes one PACKAGE");
        } else {
            packagePath = argv[i];
        }
    }
    if (!output) return usageError("embed needs -o OUT");
    if (!packagePath) return usageError("embed needs a PACKAGE");

    const fs::path outputPath = pathFromText(output);
    // The size is 0 because neither the package nor the player has been read yet.
    if (std::string error = checkOutputPlace(outputPath, 0, force); !error.empty()) {
        return fail(error + "; nothing was written");
    }
    const auto package = loadPackageFile(packagePath);
    if (!package->package) return fail(package->error);
    if (std::string refusal = refusedByCheck(packagePath, *package->package, force);
        !refusal.empty()) {
        return fail(refusal);
    }

    // A missing player is worded differently below when it is the default one, as the user named
    // no path that could be wrong.
    const fs::path playerPath = player ? pathFromText(player) : defaultBarePlayer();
    FileRead playerBytes = readFile(playerPath);
    if (!playerBytes.error.empty()) {
        return fail(player ? playerBytes.error
                           : playerBytes.error + " (build the player or give --player PLAYER)");
    }
    if (playerBytes.bytes.empty()) return fail(pathText(playerPath) + ": the player is empty");
    // Has to come before the write, which would replace the package or the player with the result.
    if (isSameFile(outputPath, pathFromText(packagePath)) || isSameFile(outputPath, playerPath)) {
        return fail(std::string("-o ") + output + " is one of the inputs; nothing was written");
    }

    // Uses the package's bytes as they were loaded and not a rebuilt package.
    auto carrying = appendPackage(playerBytes.bytes, package->bytes);
    if (!carrying) return fail(std::string(packagePath) + ": the package is too big to embed");
    std::string error = writeFileReplacing(outputPath, *carrying, force);
    // Runs only after a successful write. If it fails, the status is 1 although the output is
    // already in place.
    if (error.empty()) error = markExecutable(outputPath);
    if (!error.empty()) return fail(error);
    return 0;
}

}  // namespace slideshow
