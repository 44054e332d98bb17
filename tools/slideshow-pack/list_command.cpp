// `slideshow-pack list`: the header, then one line per slide.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "commands.h"
#include "package_file.h"
#include "settings_report.h"

namespace slideshow {

namespace {

std::string quoted(std::string_view text) {
    // Appended piecewise: GCC 12 at -O3 warns falsely about "literal" + string + "literal".
    std::string result(1, '"');
    result += printable(text);
    result += '"';
    return result;
}

void printHeader(const ShowPackage& package) {
    const PackageHeader header = package.header();
    const std::int32_t delay = header.delayTicks();
    std::printf("title: %s\n", quoted(header.title()).c_str());
    std::printf("slide area: %d x %d\n", header.defaultWidth(), header.defaultHeight());
    // The sign is printed apart because integer division drops it for small values: -5 ticks gives
    // 0 and -5, shown as "-0.5 s", and -25 gives "-2.5 s".
    std::printf("delay: %d ticks (%s%d.%d s)\n", delay, delay < 0 ? "-" : "",
                std::abs(delay / 10), std::abs(delay % 10));
    std::printf("synchronize: %d (%s)\n", header.synchronize(),
                header.synchronize() != 0 ? "on" : "off");
    std::printf("header color: 0x%08X\n", header.headerColor());
    std::printf("package size: %u bytes\n", header.packageSize());
    std::printf("slides: %d\n", header.entryCount());
}

}  // namespace

int runList(int argc, char** argv) {
    // main drops the program's name, so argv[0] is the subcommand and argv[1] the package.
    if (argc != 2) {
        return usageError("list needs one PACKAGE");
    }
    const auto file = loadPackageFile(argv[1]);
    if (!file->package) return fail(file->error);
    const ShowPackage& package = *file->package;
    printHeader(package);
    // Read once for the whole listing: the settings lines below and the time text of each slide
    // both come from it.
    const SettingsBlockRead settings = readSettingsBlock(package);
    for (const std::string& line : settingsLines(settings)) std::printf("%s\n", line.c_str());
    bool unreadable = false;
    for (std::size_t row = 0; row < package.rowCount(); ++row) {
        const RecordWalk walked = package.walk(row);
        // A faulty row costs only its own line: it is reported under its number, counted from 0,
        // and the walk goes on, so later slides are still listed. The fault is remembered for the
        // exit status.
        if (walked.fault != RecordFault::none) {
            std::printf("%zu: unreadable: %s\n", row, std::string(describe(walked.fault)).c_str());
            unreadable = true;
            continue;
        }
        const SlideRecord& slide = walked.record;
        std::printf("%zu: %s, caption %s, picture %zu bytes, clip %zu bytes%s\n", row,
                    quoted(slide.name).c_str(),
                    slide.hasCaption ? quoted(slide.caption).c_str() : "none",
                    slide.picture.size(), slide.sound.size(),
                    slideTimeText(settings, row).c_str());
    }
    // The header's count is signed and comes from the package. Without the clamp to 0, a count of
    // -1 would turn into a huge unsigned number and report missing rows. With a count of 12 and 9
    // rows that fit, the note names 9 and the command ends with the failure status.
    if (package.rowCount() < static_cast<std::size_t>(std::max(0, package.header().entryCount()))) {
        std::printf("(only %zu rows of the entry table fit in the package)\n",
                    package.rowCount());
        unreadable = true;
    }
    // The listing is complete, but a script must not take the package for a sound one.
    return unreadable ? exitFailure : 0;
}

}  // namespace slideshow
