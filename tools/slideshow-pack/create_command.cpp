// `slideshow-pack create`: builds a package from pictures, captions and clips.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "create_options.h"
#include "file_io.h"
#include "file_layer.h"
#include "picture_discovery.h"
#include "picture_time.h"
#include "progress_line.h"
#include "settings_options.h"
#include "show/package_writer.h"
#include "show_estimate.h"
#include "slide_loading.h"
#include "srgb_pictures.h"
#include "work_sharing.h"

namespace slideshow {

namespace {

namespace fs = std::filesystem;

// Reads each picture's key once, before sorting, because a comparison that called pictureTimeKey
// would ask for it again and again. Keys are compared as strings, so their text order is the order
// of the show.
void sortByTime(std::vector<fs::path>& pictures) {
    std::vector<std::pair<std::string, fs::path>> keyed;
    keyed.reserve(pictures.size());
    for (fs::path& picture : pictures) keyed.emplace_back(pictureTimeKey(picture), picture);
    // Stable: pictures taken in the same second keep their natural order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < pictures.size(); ++i) pictures[i] = std::move(keyed[i].second);
}

// Joins the groups in the order they were discovered. Sorting by time works inside one group, so
// pictures of two groups are not mixed. The paths are moved out of discovery.groups, which holds
// nothing useful afterwards; its notes and errors are untouched, and runCreate still prints the
// errors later. One finder serves all groups, so its folder listings are shared.
std::vector<SlideInput> slideInputs(Discovery& discovery, PictureOrder order) {
    CompanionFinder finder;
    std::vector<SlideInput> slides;
    for (std::vector<fs::path>& group : discovery.groups) {
        if (order == PictureOrder::time) sortByTime(group);
        for (fs::path& picture : group) {
            // Has to come before the next statement, which moves the path away.
            Companions companions = finder.find(picture);
            slides.push_back({std::move(picture), std::move(companions)});
        }
    }
    return slides;
}

// The input that the output file is, if any: writing there would replace it.
std::optional<fs::path> inputAtOutput(const fs::path& output,
                                      const std::vector<SlideInput>& slides) {
    const std::optional<FileIdentity> target = fileIdentity(output);
    // Two empty optionals compare equal, so without this return an output with no identity would
    // match the first input that has none either.
    if (!target) return std::nullopt;
    auto same = [&](const fs::path& path) { return fileIdentity(path) == target; };
    for (const SlideInput& slide : slides) {
        if (same(slide.picture)) return slide.picture;
        for (const fs::path& caption : slide.companions.captions) {
            if (same(caption)) return caption;
        }
        for (const fs::path& clip : slide.companions.clips) {
            if (same(clip)) return clip;
        }
    }
    return std::nullopt;
}

// Divides as a double to keep the fraction: 1572864 bytes give "1.5 MiB". The largest 64-bit count
// gives 20 characters, which fits the buffer.
std::string mebibytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1 << 20));
    return text;
}

// Loads the slides on every core the process may use; pictures are fitted independently of
// each other, as many at once as the memory budget holds.
std::vector<LoadedSlide> loadSlides(const std::vector<SlideInput>& inputs,
                                    const PictureSettings& settings, std::uint64_t memory,
                                    ProgressLine& progress) {
    MemoryBudget budget(memory);
    // Sized in full before the workers start: each writes to its own element, so no lock is
    // needed, and the result has the order of the inputs whichever slide is finished first.
    std::vector<LoadedSlide> loaded(inputs.size());
    std::atomic<std::size_t> next{0}, done{0};
    auto work = [&] {
        // The atomic next++ gives each index to one worker. A worker that finishes a small picture
        // early simply takes the next index. At the end next runs past the size, once for each
        // worker, which does no harm.
        for (std::size_t i = next++; i < inputs.size(); i = next++) {
            loaded[i] = loadSlide(inputs[i], settings, &budget);
            // Counts finished slides and not the index, since slide 7 may be done before slide 3.
            // Several workers can call step at the same time.
            progress.step(++done, inputs.size(), pathText(inputs[i].picture.filename()));
        }
    };
    runOnWorkers(std::clamp<std::size_t>(usableCores(), 1, inputs.size()), work);
    progress.clear();
    return loaded;
}

// what is the start of the sentence up to the number, with its closing space, such as "the package
// is ".
std::string sizeWarning(const char* what, std::uint64_t bytes) {
    return "warning: " + std::string(what) + mebibytes(bytes) +
           "; the 32-bit Windows player may not load a package over " +
           mebibytes(playerPackageLimit);
}

// Returns 0 when the show can fit in a package (warning when the player may not hold it), else
// the exit status after saying why not.
int weighShow(const ShowEstimate& estimate, bool keepPictures, ProgressLine& console) {
    // least is the lower bound, so a show that exceeds the limit here is refused before any
    // picture is decoded. likely is a guess and leads to no more than a warning below.
    if (estimate.least > maxPackageSize) {
        return fail("the show needs at least " + mebibytes(estimate.least) +
                    "; a package holds at most " + mebibytes(maxPackageSize) +
                    (keepPictures ? " (without --keep-pictures the pictures are fitted)" : ""));
    }
    if (estimate.likely > playerPackageLimit) {
        console.message(sizeWarning("the show will be about ", estimate.likely));
    }
    return 0;
}

struct SlideTally {
    std::size_t bad = 0;         // bad inputs of every kind
    std::size_t companions = 0;  // of which captions and clips left out, their pictures kept
};

// Reports every slide's warnings and errors in slide order and moves the slides without
// errors into slides. A bad caption or clip is a bad input; with skipBad the slide is kept
// without it. strict: warnings are errors.
SlideTally keepGoodSlides(std::vector<LoadedSlide>& loaded, bool strict, bool skipBad,
                          ProgressLine& console, std::vector<PackageSlide>& slides) {
    SlideTally tally;
    for (LoadedSlide& slide : loaded) {
        // Has to come before keptWithout is worked out: under strict a warning drops the slide,
        // and the messages on its companions must not say that it is kept. Clearing the warnings
        // stops them from being printed twice.
        if (strict) {
            slide.errors.insert(slide.errors.end(), slide.warnings.begin(), slide.warnings.end());
            slide.warnings.clear();
        }
        for (const std::string& note : slide.notes) console.message(note);
        for (const std::string& warning : slide.warnings) console.message("warning: " + warning);
        for (const std::string& error : slide.errors) console.message(error);
        const bool keptWithout = skipBad && slide.errors.empty();
        for (const std::string& error : slide.companionErrors) {
            console.message(error + (keptWithout ? "; left out, the slide " + slide.slide.name +
                                                       " is kept without it"
                                                 : ""));
        }
        // With skipBad, a good picture with one bad clip adds 1 to both counts. A bad picture with
        // two bad companions adds 3 to bad and nothing to companions, because no picture was kept.
        tally.bad += slide.companionErrors.size();
        if (keptWithout) tally.companions += slide.companionErrors.size();
        // A slide with nothing but companion errors is moved on even without skipBad; runCreate
        // then sees that bad is above 0 and stops before writing.
        if (!slide.errors.empty()) {
            ++tally.bad;
        } else {
            slides.push_back(std::move(slide.slide));
        }
    }
    return tally;
}

std::string badInputs(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " bad input" : " bad inputs");
}

}  // namespace

// Runs the cheap refusals (options, clash with an input, size, output place) before the slow
// loading of pictures, and writes the output as the last step, so a failure before that leaves no
// package behind.
int runCreate(int argc, char** argv) {
    CreateOptions options;
    std::vector<std::string> warnings;
    if (const int status = parseCreateOptions(argc, argv, options, warnings); status != 0) {
        return status;
    }
    ProgressLine console(!options.quiet);
    for (const std::string& warning : warnings) console.message("warning: " + warning);

    Discovery discovery = discoverPictures(options.inputs, options.recursive);
    for (const std::string& note : discovery.notes) console.message("note: " + note);
    const std::vector<SlideInput> inputs = slideInputs(discovery, options.order);
    const fs::path outputPath = pathFromText(options.output);
    if (const auto clash = inputAtOutput(outputPath, inputs)) {
        return fail("-o " + options.output + " is one of the inputs (" + pathText(*clash) +
                    "); nothing was written");
    }

    const PictureSettings settings{options.fitArea(), options.quality, options.keepPictures,
                                   applyColourProfile};
    const ShowEstimate estimate = estimateShow(inputs, settings);
    if (const int status = weighShow(estimate, options.keepPictures, console); status != 0) {
        return status;
    }
    if (std::string error = checkOutputPlace(outputPath, estimate.least, options.force);
        !error.empty()) {
        return fail(error + "; nothing was done");
    }

    std::vector<LoadedSlide> loaded = loadSlides(inputs, settings, options.memory, console);
    // Held back until the pictures are loaded, so that these errors stand together with those of
    // the slides and after the progress line is cleared.
    for (const std::string& error : discovery.errors) console.message(error);
    const SlideTally tally = keepGoodSlides(loaded, options.strict, options.skipBad, console,
                                            options.contents.slides);
    const std::size_t bad = discovery.errors.size() + tally.bad;
    if (bad > 0 && !options.skipBad) {
        return fail(badInputs(bad) + "; no package written (--skip-bad leaves bad inputs out)");
    }
    if (bad > 0) {
        std::string kept;
        if (tally.companions > 0) {
            kept = " (" + std::to_string(tally.companions) +
                   (tally.companions == 1 ? " caption or clip" : " captions or clips") +
                   ", their pictures kept)";
        }
        console.message("note: left out " + badInputs(bad) + kept);
    }
    // Reached with --skip-bad when it has left every picture out, or when the inputs held none.
    if (options.contents.slides.empty()) {
        return fail("no pictures left to make a show of; no package written");
    }

    // Read after the bad slides are gone, so the names given to readTimesFile are those of the
    // slides that go into the package, in their order. settings can be dereferenced because
    // parseCreateOptions fills it for each new show.
    if (options.timesFile) {
        std::vector<std::string> names;
        for (const PackageSlide& slide : options.contents.slides) names.push_back(slide.name);
        TimesRead times = readTimesFile(*options.timesFile, names);
        if (!times.error.empty()) return fail(times.error + "; no package written");
        options.contents.settings->slideTimes = std::move(times.times);
    }

    // Moves the contents away; nothing below may use options.contents.
    const PackageWriteResult written = writePackage(std::move(options.contents));
    if (!written.error.empty()) {
        return fail(written.error);
    }
    // Warns only when weighShow has not done so already, that is, when the estimate was within the
    // player's limit and the finished package is over it.
    if (written.bytes.size() > playerPackageLimit && estimate.likely <= playerPackageLimit) {
        console.message(sizeWarning("the package is ", written.bytes.size()));
    }
    if (std::string error = writeFileReplacing(outputPath, written.bytes, options.force);
        !error.empty()) {
        return fail(error);
    }
    return 0;
}

}  // namespace slideshow
