/*
 * Adds up a lower bound and a likely size for a package from file sizes alone, without opening a
 * picture. Both totals share the fixed and per-slide parts, and differ only in what a fitted
 * picture counts.
 */
#include "show_estimate.h"

#include "file_layer.h"

#include <algorithm>

#include "show/package_writer.h"

namespace slideshow {

namespace fs = std::filesystem;

namespace {

// A photograph fitted and encoded at quality 90 takes about a third of a byte per pixel.
constexpr double fittedBytesPerPixel = 0.35;

// A file whose size can't be had counts as 0 instead of throwing, which keeps the least estimate a
// lower bound.
std::uint64_t sizeOf(const fs::path& path) {
    std::error_code code;
    const std::uintmax_t size = fs::file_size(path, code);
    return code ? 0 : size;
}

}  // namespace

ShowEstimate estimateShow(const std::vector<SlideInput>& slides, const PictureSettings& settings) {
    // The double comes first, so the sides are never multiplied as integers: 1920 by 1080 gives
    // 725760 bytes.
    const auto fitted = static_cast<std::uint64_t>(
        fittedBytesPerPixel * settings.fitArea.width * settings.fitArea.height);
    ShowEstimate estimate;
    estimate.least = packageFixedSize;
    for (const SlideInput& slide : slides) {
        std::uint64_t known = packageSizePerSlide + pathText(slide.picture.filename()).size() + 1;
        for (const fs::path& caption : slide.companions.captions) known += sizeOf(caption) + 1;
        for (const fs::path& clip : slide.companions.clips) known += sizeOf(clip);
        const std::uint64_t picture = sizeOf(slide.picture);
        estimate.least += known + (settings.keepPictures ? picture : 0);
        // A picture file already smaller than the typical fitted size counts only its own size.
        estimate.likely += known + (settings.keepPictures ? picture : std::min(picture, fitted));
    }
    estimate.likely += packageFixedSize;
    return estimate;
}

}  // namespace slideshow
