/*
 * Decides what a player executable carries: it measures where the content ends, reads the trailer
 * just in front of that point and fetches the package only when the trailer names one. Both reads
 * come from the caller, so nothing here opens a file. A failed read sets openResult beside the
 * Unreadable state.
 */
#include "show/carried_package.h"

#include <array>

#include "show/appended_package.h"
#include "show/executable_extent.h"

namespace slideshow {

void readCarriedPackage(CarriedPackage& carried, std::uint64_t fileSize,
                        const TrailerRead& readTrailer, const PackageRead& readPackage) {
    std::array<std::uint8_t, appendedTrailerSize> trailer{};
    const ExecutableExtent extent = measureExecutable(readTrailer, fileSize);
    const std::uint64_t end = extent.contentEnd;
    if (end < trailer.size()) {
        carried.state = CarriedPackage::State::None;
        return;
    }
    if (!readTrailer(end - trailer.size(), trailer)) {
        carried.state = CarriedPackage::State::Unreadable;
        carried.openResult = FileOpenResult::ReadFailed;
        return;
    }
    // The size passed is end, not fileSize, so a signature behind the package doesn't count as
    // room for it.
    const AppendedPlace place = locateAppendedPackage(trailer, end);
    switch (place.state) {
    case AppendedPlace::State::None:
        carried.state = CarriedPackage::State::None;
        // imageEnd is 0 for a file that is no PE; its extra bytes can't be told apart, so None
        // stands.
        if (extent.imageEnd != 0 && end > extent.imageEnd) {
            carried.state = CarriedPackage::State::Trailing;
            carried.extraBytes = end - extent.imageEnd;
        }
        return;
    case AppendedPlace::State::Damaged:
        carried.state = CarriedPackage::State::Damaged;
        return;
    case AppendedPlace::State::Found:
        break;
    }
    carried.openResult = readPackage(place.offset, place.size, carried.bytes);
    carried.state = carried.openResult == FileOpenResult::Opened
                        ? CarriedPackage::State::Found
                        : CarriedPackage::State::Unreadable;
}

}  // namespace slideshow
