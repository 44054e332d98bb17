// Accepts and walks arbitrary bytes as a show package, and reads its settings block. Every
// field the walk hands out is read in full, so that a view reaching outside the input trips
// the address sanitizer.

#include <cstddef>
#include <cstdint>
#include <span>

#include "show/show_package.h"
#include "show/show_settings_block.h"

namespace {

unsigned touch(std::span<const std::uint8_t> bytes) {
    unsigned sum = 0;
    for (const std::uint8_t byte : bytes) sum += byte;
    return sum;
}

unsigned touch(std::string_view text) {
    return touch({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace slideshow;
    const auto package = ShowPackage::accept({data, size});
    volatile unsigned sink = 0;
    if (!package) {
        return 0;
    }
    const PackageHeader header = package->header();
    sink = sink + touch(header.title()) + static_cast<unsigned>(header.entryCount());
    for (std::size_t row = 0; row < package->rowCount(); ++row) {
        const PackageEntry entry = package->entry(row);
        sink = sink + static_cast<unsigned>(entry.bodyOffset() + entry.bodySize());
        const RecordWalk walked = package->walk(row);
        if (walked.fault == RecordFault::none) {
            const SlideRecord& slide = walked.record;
            sink = sink + touch(slide.name) + touch(slide.caption) + touch(slide.picture) +
                   touch(slide.sound);
        }
    }
    for (const SlideRecord& slide : package->slides()) {
        sink = sink + touch(slide.picture);
    }
    const SettingsBlockRead settings = readSettingsBlock(*package);
    sink = sink + static_cast<unsigned>(settings.blockStart + settings.settings.slideTimes.size());
    if (settings.state == SettingsBlockRead::State::found) {
        // A block that reads back is stored again unchanged.
        const PackageWriteResult again = withSettingsBlock(*package, settings.settings);
        if (!again.error.empty() || again.bytes.size() > size) __builtin_trap();
    }
    return 0;
}
