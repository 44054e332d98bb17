/*
 * Checks a package's header fields, then each row's record with its picture and clip, then the
 * settings block, and sorts the findings into problems, warnings and notes. Slides are shared out
 * among worker threads that draw on one memory budget. A worker writes findings only to the slots
 * of the rows it took, so they need no lock and their joined order doesn't depend on thread
 * timing.
 */
#include "package_review.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "authoring/content_checks.h"
#include "authoring/decode_memory.h"
#include "package_file.h"
#include "picture/exif_orientation.h"
#include "show/show_settings_block.h"

namespace slideshow {

namespace {

// The checks are independent, so one header can give several problems at once.
std::vector<std::string> headerProblems(const ShowPackage& package) {
    std::vector<std::string> problems;
    const PackageHeader header = package.header();
    const std::int32_t declared = header.entryCount();
    // The sign is tested before the cast below: as a std::size_t, -1 would be a huge count and be
    // reported as too many rows.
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
    // The search is bounded by the field's size, so a title without a NUL isn't read into the
    // bytes after it.
    const auto* title = package.bytes().data() + packageTitleOffset;
    if (std::memchr(title, 0, packageTitleSize) == nullptr) {
        problems.push_back("the title has no terminating NUL within its 80 bytes");
    }
    return problems;
}

// Runs on several threads at once: budget is shared between them, review belongs to this row
// alone. A record that can't be walked gives one problem and ends the slide's review; otherwise
// picture and clip are both checked, even when the picture fails.
void reviewSlide(const ShowPackage& package, std::size_t row, MemoryBudget& budget,
                 PackageReview& review) {
    const std::string slide = "slide " + std::to_string(row);
    const RecordWalk walked = package.walk(row);
    if (walked.fault != RecordFault::none) {
        review.problems.push_back(slide + ": " + std::string(describe(walked.fault)));
        return;
    }
    const SlideRecord& record = walked.record;
    const std::string named = slide + " (" + printable(record.name) + ")";
    // Orientation 1 is Exif's upright one, so only other values earn a note.
    if (const int orientation = readExifOrientation(record.picture); orientation != 1) {
        review.notes.push_back(named + ": picture: Exif orientation " +
                               std::to_string(orientation) + ", shown turned or mirrored");
    }
    // The lambda bounds the life of share: it is held while checkPicture runs and released before
    // the clip is checked. Decoding just the header first gives the width and height that size the
    // share. A picture over INT32_MAX bytes skips that step, since its size wouldn't fit
    // decodeJpeg's argument.
    const PictureCheck picture = [&] {
        const JpegDecodeResult header =
            record.picture.size() > std::size_t{INT32_MAX}
                ? JpegDecodeResult{}
                : decodeJpeg(record.picture.data(), static_cast<std::int32_t>(record.picture.size()),
                             {.headerOnly = true});
        const BudgetShare share(&budget,
                                decodeMemory(record.picture, header, header.width, header.height));
        return checkPicture(record.picture);
    }();
    if (!picture.error.empty()) {
        review.problems.push_back(named + ": picture: " + picture.error);
    }
    for (const std::string& warning : picture.warnings) {
        review.warnings.push_back(named + ": picture: " + warning);
    }
    if (!record.sound.empty()) {
        std::string description;
        if (std::string problem = checkClip(record.sound, &description); !problem.empty()) {
            review.problems.push_back(named + ": clip: " + problem);
        } else {
            review.notes.push_back(named + ": clip: " + description);
        }
    }
}

}  // namespace

PackageReview reviewPackage(const ShowPackage& package, bool strict, ProgressLine* progress,
                            std::uint64_t memory) {
    MemoryBudget budget(memory);
    PackageReview review;
    review.problems = headerProblems(package);
    // Slides are reviewed on every usable core, each into its own review, then joined in row order.
    const std::size_t rows = package.rowCount();
    // Given its full size before the workers start, so that no element moves while threads write
    // to others.
    std::vector<PackageReview> slides(rows);
    std::atomic<std::size_t> next{0}, done{0};
    auto work = [&] {
        // The atomic next++ gives each row to exactly one worker. With 3 rows and 2 workers, rows
        // 0 to 2 are handed out, then 3 and 4 end the two loops.
        for (std::size_t row = next++; row < rows; row = next++) {
            reviewSlide(package, row, budget, slides[row]);
            if (progress) progress->step(++done, rows, "slide " + std::to_string(row));
        }
    };
    // No more workers than rows, but at least one: 8 cores and 3 rows give 3. The inner max keeps
    // the upper bound at 1 for an empty package, as std::clamp needs bounds in order.
    runOnWorkers(std::clamp<std::size_t>(usableCores(), 1, std::max<std::size_t>(rows, 1)), work);
    if (progress) progress->clear();
    for (PackageReview& slide : slides) {
        for (auto [from, to] : {std::pair{&slide.problems, &review.problems},
                                {&slide.warnings, &review.warnings},
                                {&slide.notes, &review.notes}}) {
            to->insert(to->end(), std::make_move_iterator(from->begin()),
                       std::make_move_iterator(from->end()));
        }
    }
    // A block the players ignore never stops a package from playing: a warning, not a problem.
    const SettingsBlockRead settings = readSettingsBlock(package);
    if (settings.state == SettingsBlockRead::State::found) {
        review.notes.push_back("settings block: version 1, well formed");
    } else if (settings.state != SettingsBlockRead::State::absent) {
        review.warnings.push_back(settings.problem + "; the players ignore it");
    }
    // Comes last, so that a settings block warning is promoted along with those of the slides.
    if (strict) {
        review.problems.insert(review.problems.end(), review.warnings.begin(),
                               review.warnings.end());
        review.warnings.clear();
    }
    return review;
}

}  // namespace slideshow
