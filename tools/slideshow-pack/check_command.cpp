// `slideshow-pack check`: the package's structure, then every slide's picture and clip.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "content_checks.h"
#include "package_file.h"
#include "picture/exif_orientation.h"

namespace slideshow {

namespace {

std::vector<std::string> headerProblems(const ShowPackage& package) {
    std::vector<std::string> problems;
    const PackageHeader header = package.header();
    const std::int32_t declared = header.entryCount();
    if (declared < 0) {
        problems.push_back("the entry count is negative (" + std::to_string(declared) + ")");
    } else if (static_cast<std::size_t>(declared) > package.rowCount()) {
        problems.push_back("the entry count is " + std::to_string(declared) + " but only " +
                           std::to_string(package.rowCount()) +
                           " rows of the entry table fit in the package");
    }
    if (header.defaultWidth() < 1 || header.defaultHeight() < 1) {
        problems.push_back("the slide area " + std::to_string(header.defaultWidth()) + " x " +
                           std::to_string(header.defaultHeight()) + " is not positive");
    }
    if (header.delayTicks() < 0) {
        problems.push_back("the delay is negative (" + std::to_string(header.delayTicks()) +
                           " ticks)");
    }
    const auto* title = package.bytes().data() + packageTitleOffset;
    if (std::memchr(title, 0, packageTitleSize) == nullptr) {
        problems.push_back("the title has no terminating NUL within its 80 bytes");
    }
    return problems;
}

std::vector<std::string> slideProblems(const ShowPackage& package, std::size_t row) {
    const std::string slide = "slide " + std::to_string(row);
    const RecordWalk walked = package.walk(row);
    if (walked.fault != RecordFault::none) {
        return {slide + ": " + std::string(describe(walked.fault))};
    }
    const SlideRecord& record = walked.record;
    const std::string named = slide + " (" + printable(record.name) + ")";
    std::vector<std::string> problems;
    if (const int o = readExifOrientation(record.picture); o != 1) {
        std::printf("%s: picture: Exif orientation %d, shown turned or mirrored\n", named.c_str(),
                    o);
    }
    if (std::string problem = checkPicture(record.picture); !problem.empty()) {
        problems.push_back(named + ": picture: " + problem);
    }
    if (!record.sound.empty()) {
        if (std::string problem = checkClip(record.sound); !problem.empty()) {
            problems.push_back(named + ": clip: " + problem);
        }
    }
    return problems;
}

}  // namespace

int runCheck(int argc, char** argv) {
    if (argc != 2) {
        return usageError("check needs one PACKAGE");
    }
    const std::string path = argv[1];
    const auto file = loadPackageFile(path);
    if (!file->package) return fail(file->error);
    const ShowPackage& package = *file->package;
    std::vector<std::string> problems = headerProblems(package);
    for (std::size_t row = 0; row < package.rowCount(); ++row) {
        for (std::string& problem : slideProblems(package, row)) {
            problems.push_back(std::move(problem));
        }
    }
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), problem.c_str());
    }
    if (!problems.empty()) {
        std::fprintf(stderr, "%s: %zu problems found\n", path.c_str(), problems.size());
        return exitFailure;
    }
    std::printf("%s: ok, %zu slides\n", path.c_str(), package.rowCount());
    return 0;
}

}  // namespace slideshow
