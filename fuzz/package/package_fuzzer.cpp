// Accepts and walks arbitrary bytes as a show package, and reads its settings block. Every
// field the walk hands out is read in full, so that a view reaching outside the input trips
// the address sanitizer. The same bytes read in pieces must give the same answer: accepted or
// not, and each row's record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "show/lazy_package.h"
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

class BytesSource final : public slideshow::PackageSource {
public:
    explicit BytesSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool read(std::uint64_t offset, std::span<std::uint8_t> destination) override {
        if (offset > bytes_.size() || bytes_.size() - offset < destination.size()) std::abort();
        if (!destination.empty()) std::memcpy(destination.data(), bytes_.data() + offset,
                                              destination.size());
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

bool same(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// The record read in pieces is the record walked in the whole package.
void compareRecords(const slideshow::ShowPackage& whole, const slideshow::LazyPackage& lazy) {
    using namespace slideshow;
    if (lazy.rowCount() != whole.rowCount()) std::abort();
    for (std::size_t row = 0; row < whole.rowCount(); ++row) {
        const RecordWalk walked = whole.walk(row);
        const auto loaded = lazy.load(row);
        if ((walked.fault == RecordFault::none) != (loaded != nullptr)) std::abort();
        if (!loaded) continue;
        const SlideRecord& a = walked.record;
        const SlideRecord& b = loaded->record;
        if (a.name != b.name || a.hasCaption != b.hasCaption || a.caption != b.caption ||
            !same(a.picture, b.picture) || !same(a.sound, b.sound)) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace slideshow;
    const auto package = ShowPackage::accept({data, size});
    BytesSource source({data, size});
    SourceRefusal refusal = SourceRefusal::none;
    std::uint32_t declared = 0;
    const auto lazy = LazyPackage::open(source, refusal, declared);
    if (package.has_value() != lazy.has_value()) std::abort();
    volatile unsigned sink = 0;
    if (!package) {
        return 0;
    }
    compareRecords(*package, *lazy);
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
