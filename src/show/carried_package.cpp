#include "show/carried_package.h"

#include <array>

#include "show/appended_package.h"

namespace slideshow {

void readCarriedPackage(CarriedPackage& carried, std::uint64_t fileSize,
                        const TrailerRead& readTrailer, const PackageRead& readPackage) {
    std::array<std::uint8_t, appendedTrailerSize> trailer{};
    if (fileSize < trailer.size()) {
        carried.state = CarriedPackage::State::None;
        return;
    }
    if (!readTrailer(trailer)) {
        carried.state = CarriedPackage::State::Unreadable;
        carried.openResult = FileOpenResult::ReadFailed;
        return;
    }
    const AppendedPlace place = locateAppendedPackage(trailer, fileSize);
    switch (place.state) {
    case AppendedPlace::State::None:
        carried.state = CarriedPackage::State::None;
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
