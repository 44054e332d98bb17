/*
 * Serves byte ranges of a package of known size from the page, splitting long reads into parts.
 */
#include "backends/web/web_package_source.h"

#include <algorithm>

#include "backends/web/web_js.h"

namespace slideshow {

namespace {

// Reads go over in parts a 32-bit length counts with room to spare.
constexpr std::size_t largestRead = std::size_t{1} << 30;

}  // namespace

bool WebPackageSource::read(std::uint64_t offset, std::span<std::uint8_t> destination) {
    // Subtracting avoids the overflow that offset plus length could have: with size 100, a read at
    // 90 may ask for at most 10 bytes.
    if (offset > size_ || size_ - offset < destination.size()) return false;
    while (!destination.empty()) {
        const std::size_t part = std::min(destination.size(), largestRead);
        if (slideshow_js_read_package(static_cast<double>(offset), destination.data(),
                                      static_cast<int>(part)) == 0) {
            // Parts that came before the failure stay in destination, so its content is not usable
            // after false.
            return false;
        }
        offset += part;
        destination = destination.subspan(part);
    }
    return true;
}

void WebPackageSource::prefetch(std::uint64_t offset, std::uint64_t length) {
    slideshow_js_prefetch_package(static_cast<double>(offset), static_cast<double>(length));
}

}  // namespace slideshow
