// `slideshow-pack extract`: writes every picture, caption and clip of a package into a folder.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "clip_kind.h"
#include "commands.h"
#include "extract_names.h"
#include "file_layer.h"
#include "output_folder.h"
#include "package_file.h"
#include "settings_options.h"
#include "show/show_settings_block.h"

namespace slideshow {

namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

constexpr const char* optionsFileName = "create-options.txt";
constexpr const char* timesFileName = "slide-times.txt";

// Gathers what went wrong over a whole run, so that one bad file does not stop the others. Either
// a skipped name or a failure makes the command's exit status a failure.
struct ExtractTally {
    std::vector<std::string> skipped;  // names that were already there
    bool failed = false;
};

// An existing file is only noted here and reported in one list at the end; a failed write is
// reported at once, while its error text is at hand.
void extractFile(OutputFolder& folder, const std::string& folderPath, const std::string& name,
                 std::span<const std::uint8_t> bytes, bool replace, ExtractTally& tally) {
    const FolderWrite written = folder.write(name, bytes, replace);
    if (written.outcome == WriteOutcome::exists) {
        tally.skipped.push_back(name);
    } else if (written.outcome == WriteOutcome::failed) {
        std::fprintf(stderr, "slideshow-pack: %s/%s\n", folderPath.c_str(), written.error.c_str());
        tally.failed = true;
    }
}

// The picture is written for each slide passed in. The caption goes by its flag, so a caption that
// is present but empty still gives an empty file; a clip is written only when it has bytes.
void extractSlide(OutputFolder& folder, const std::string& folderPath, const SlideRecord& slide,
                  const ExtractNames& names, bool replace, ExtractTally& tally) {
    extractFile(folder, folderPath, names.picture, slide.picture, replace, tally);
    if (slide.hasCaption) {
        extractFile(folder, folderPath, names.caption, bytesOf(slide.caption), replace, tally);
    }
    if (!slide.sound.empty()) {
        extractFile(folder, folderPath, names.clip, slide.sound, replace, tally);
    }
}

void reportSkipped(const std::string& folderPath, const std::vector<std::string>& skipped) {
    if (skipped.empty()) return;
    for (const std::string& name : skipped) {
        std::fprintf(stderr, "slideshow-pack: %s/%s: already there; not replaced\n",
                     folderPath.c_str(), name.c_str());
    }
    std::fprintf(stderr, "slideshow-pack: skipped %zu existing %s (--force replaces them)\n",
                 skipped.size(), skipped.size() == 1 ? "file" : "files");
}

// The options create needs to build the package again from the extracted files, one a line:
// create --options FILE reads them. The pictures are taken as they are: they were fitted once.
std::string createOptionsText(const ShowPackage& package, bool withTimes) {
    const PackageHeader header = package.header();
    std::string text = "# slideshow-pack create -o OUT --options " + std::string(optionsFileName) +
                       " FOLDER\n";
    const std::string_view title = header.title();
    // The options file holds one option a line, so a title with a line break would spill into the
    // next option; it is left out instead.
    if (title.find_first_of("\r\n") == std::string_view::npos) {
        text += "--title " + std::string(title) + "\n";
    }
    // A size is written only when both sides are from 1 to 65535; with 0x600, for example, the
    // whole option is left out.
    if (header.defaultWidth() >= 1 && header.defaultHeight() >= 1 &&
        header.defaultWidth() <= 65535 && header.defaultHeight() <= 65535) {
        text += "--size " + std::to_string(header.defaultWidth()) + "x" +
                std::to_string(header.defaultHeight()) + "\n";
    }
    // The header counts the delay in tenths: 35 becomes "3.5" and 0 becomes "0.0". A negative
    // delay is left out, as its quotient and remainder would both carry a sign.
    if (header.delayTicks() >= 0) {
        text += "--delay " + std::to_string(header.delayTicks() / 10) + "." +
                std::to_string(header.delayTicks() % 10) + "\n";
    }
    // Both states are spelled out, here and for the focus option below, so that the result does
    // not hang on what create takes as its default.
    text += header.synchronize() != 0 ? "--sync\n" : "--no-sync\n";
    text += "--keep-pictures\n";
    const ShowSettings settings = startingSettings(package);
    text += "--placement " + std::string(placementName(settings.placement)) + "\n";
    text += "--background " + colourText(settings.background) + "\n";
    text += "--transition " + transitionText(settings) + "\n";
    text += settings.playWithoutFocus ? "--play-without-focus\n" : "--pause-without-focus\n";
    if (withTimes) text += "--times " + std::string(timesFileName) + "\n";
    return text;
}

}  // namespace

// Walks the package row by row, writing each slide's files, then the times, then the options. A
// faulty slide or a failed write is recorded and the loop goes on, so a damaged package still
// gives up what can be read.
int runExtract(int argc, char** argv) {
    bool replace = false;
    std::vector<const char*> operands;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--force") == 0) {
            replace = true;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            // A lone "-" is not an option and counts as an operand; --force may stand before,
            // between or after the two operands.
            return usageError("extract: unknown option");
        } else {
            operands.push_back(argv[i]);
        }
    }
    if (operands.size() != 2) {
        return usageError("extract needs PACKAGE and DIR");
    }
    const auto file = loadPackageFile(operands[0]);
    if (!file->package) return fail(file->error);
    const std::string folderPath = operands[1];
    std::string folderError;
    const std::unique_ptr<OutputFolder> folder =
        openOutputFolder(pathFromText(folderPath), folderError);
    if (!folder) {
        std::fprintf(stderr, "slideshow-pack: %s: %s\n", folderPath.c_str(), folderError.c_str());
        return exitFailure;
    }

    const ShowPackage& package = *file->package;
    ExtractNaming naming;
    ExtractTally tally;
    // The two files of the show's settings take their names before any slide.
    naming.reserve(optionsFileName);
    naming.reserve(timesFileName);
    const ShowSettings settings = startingSettings(package);
    std::vector<std::string> writtenNames;
    std::vector<std::uint32_t> writtenTimes;
    for (std::size_t row = 0; row < package.rowCount(); ++row) {
        // A slide with a fault gets no files and no entry in the times, but the row number still
        // advances, so later made-up names and messages keep the slide's place in the package.
        const RecordWalk walked = package.walk(row);
        if (walked.fault != RecordFault::none) {
            std::fprintf(stderr, "slideshow-pack: slide %zu not extracted: %s\n", row,
                         std::string(describe(walked.fault)).c_str());
            tally.failed = true;
            continue;
        }
        const SlideRecord& slide = walked.record;
        const ExtractNames names = naming.namesFor(row, slide.name, clipExtension(slide.sound));
        if (names.madeUp) {
            std::fprintf(stderr,
                         "slideshow-pack: slide %zu: its name \"%s\" can't be used as a file "
                         "name here; written as %s\n",
                         row, printable(slide.name).c_str(), names.picture.c_str());
        }
        extractSlide(*folder, folderPath, slide, names, replace, tally);
        // These two lists run in step: entry i of one belongs to entry i of the other, so they
        // must be added to together. The name used is the one given on disk, not the package's
        // own, and it is listed even when the file was already there and was skipped.
        writtenNames.push_back(names.picture);
        writtenTimes.push_back(slideTimeSteps(settings, row));
    }
    // An empty text means no times file, and the same test decides whether the options name one,
    // so the options never point to a file this run did not try to write.
    const std::string times = timesFileText(writtenTimes, writtenNames);
    if (!times.empty()) {
        extractFile(*folder, folderPath, timesFileName, bytesOf(times), replace, tally);
    }
    extractFile(*folder, folderPath, optionsFileName,
                bytesOf(createOptionsText(package, !times.empty())), replace, tally);
    reportSkipped(folderPath, tally.skipped);
    // Skipped files count as failure too, so a script can tell a complete extraction from one that
    // left older files in place.
    return tally.failed || !tally.skipped.empty() ? exitFailure : 0;
}

}  // namespace slideshow
