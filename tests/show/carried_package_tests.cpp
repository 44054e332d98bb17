// The carried package read through the reads a backend supplies.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "show/carried_package.h"
#include "show/appended_package.h"

namespace slideshow {
namespace {

using Bytes = std::vector<std::uint8_t>;

class HeldBytes final : public FileBytes {
public:
    explicit HeldBytes(Bytes bytes) : bytes_(std::move(bytes)) {}
    std::span<const std::uint8_t> bytes() const override { return bytes_; }

private:
    Bytes bytes_;
};

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Reads an in-memory executable; either read can be made to fail.
CarriedPackage carriedBy(const Bytes& executable, bool trailerFails = false,
                         FileOpenResult packageResult = FileOpenResult::Opened) {
    CarriedPackage carried;
    carried.executablePath = "player";
    readCarriedPackage(
        carried, executable.size(),
        [&](std::span<std::uint8_t> trailer) {
            if (trailerFails || trailer.size() > executable.size()) return false;
            std::memcpy(trailer.data(), executable.data() + executable.size() - trailer.size(),
                        trailer.size());
            return true;
        },
        [&](std::uint64_t offset, std::uint64_t size, FileBytesPtr& bytes) {
            if (packageResult != FileOpenResult::Opened) return packageResult;
            const auto first = executable.begin() + static_cast<std::ptrdiff_t>(offset);
            bytes = std::make_unique<HeldBytes>(
                Bytes(first, first + static_cast<std::ptrdiff_t>(size)));
            return FileOpenResult::Opened;
        });
    return carried;
}

TEST(CarriedPackage, StateFollowsTheTrailerAndTheReads) {
    const Bytes player = bytesOf("player code");
    const Bytes carrying = *appendPackage(player, bytesOf("the show"));
    Bytes damaged = carrying;
    damaged[damaged.size() - appendedTrailerSize] = 0xFF;  // names more bytes than there are

    struct Case {
        const char* name;
        CarriedPackage result;
        CarriedPackage::State state;
        FileOpenResult openResult;
    };
    const Case cases[] = {
        {"shorter than a trailer", carriedBy(bytesOf("tiny")), CarriedPackage::State::None,
         FileOpenResult::Opened},
        {"no trailer", carriedBy(player), CarriedPackage::State::None, FileOpenResult::Opened},
        {"damaged trailer", carriedBy(damaged), CarriedPackage::State::Damaged,
         FileOpenResult::Opened},
        {"trailer unreadable", carriedBy(carrying, true), CarriedPackage::State::Unreadable,
         FileOpenResult::ReadFailed},
        {"package unreadable", carriedBy(carrying, false, FileOpenResult::TooBig),
         CarriedPackage::State::Unreadable, FileOpenResult::TooBig},
        {"found", carriedBy(carrying), CarriedPackage::State::Found, FileOpenResult::Opened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.state, c.state);
        EXPECT_EQ(c.result.openResult, c.openResult);
        EXPECT_EQ(c.result.executablePath, "player");
        EXPECT_EQ(c.result.bytes != nullptr, c.state == CarriedPackage::State::Found);
    }
    const CarriedPackage found = carriedBy(carrying);
    ASSERT_TRUE(found.bytes);
    EXPECT_EQ(Bytes(found.bytes->bytes().begin(), found.bytes->bytes().end()),
              bytesOf("the show"));
}

}  // namespace
}  // namespace slideshow
