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

// Builds executables in memory, appends a package to some of them, and checks what
// readCarriedPackage makes of each. carriedBy plays the backend: it supplies one read that fills a
// small buffer from an offset and one that hands over the package's bytes as a HeldBytes, and
// either can be made to fail. The later tests use a hand-built PE image, because a signature or a
// damaged tail can only be told from the program once the image's own end is known.
class HeldBytes final : public FileBytes {
public:
    explicit HeldBytes(Bytes bytes) : bytes_(std::move(bytes)) {}
    std::span<const std::uint8_t> bytes() const override { return bytes_; }

private:
    // Owned here, so the span from bytes() stays valid for as long as the CarriedPackage holds
    // this object.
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
        [&](std::uint64_t offset, std::span<std::uint8_t> into) {
            // A range past the end fails like a short read, so memcpy never runs over the vector.
            if (trailerFails || offset + into.size() > executable.size()) return false;
            std::memcpy(into.data(), executable.data() + offset, into.size());
            return true;
        },
        [&](std::uint64_t offset, std::uint64_t size, FileBytesPtr& bytes) {
            // Returns before bytes is set, which leaves the pointer null as a failed open would.
            if (packageResult != FileOpenResult::Opened) return packageResult;
            // Expects offset and size to lie inside the executable; unlike the read above, this
            // range is not checked.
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
    // Changes only the first byte of the trailer. The rest still marks a trailer, so the state is
    // Damaged and not None.
    damaged[damaged.size() - appendedTrailerSize] = 0xFF;  // names more bytes than there are

    struct Case {
        const char* name;
        CarriedPackage result;
        CarriedPackage::State state;
        FileOpenResult openResult;
    };
    // Both failures end as Unreadable, and openResult tells them apart: a failed trailer read is
    // reported as ReadFailed, while the package read's own result, here TooBig, is passed through.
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
        // Bytes come with Found and with no other state, so callers may test either.
        EXPECT_EQ(c.result.bytes != nullptr, c.state == CarriedPackage::State::Found);
    }
    const CarriedPackage found = carriedBy(carrying);
    ASSERT_TRUE(found.bytes);
    EXPECT_EQ(Bytes(found.bytes->bytes().begin(), found.bytes->bytes().end()),
              bytesOf("the show"));
}

// Writes little-endian, low byte first: 0x00004550 becomes 50 45 00 00, the "PE" signature. The
// four bytes must already exist.
void putWord(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A 32-bit PE image of 712 bytes: headers, then one section of 200 bytes at 512.
constexpr std::size_t peAt = 64;
// 4 signature bytes and a 20-byte file header, 96 bytes of PE32 fields, then four directory
// entries of 8 bytes: 64 + 24 + 96 + 32 = 216.
constexpr std::size_t securityEntryAt = peAt + 24 + 96 + 4 * 8;
Bytes peImage() {
    Bytes image(712, 0);
    image[0] = 'M';
    image[1] = 'Z';
    putWord(image, 0x3C, peAt);
    putWord(image, peAt, 0x00004550);
    putWord(image, peAt + 4, 0x14C | 1 << 16);  // i386, one section
    // 224 is the 96 bytes of fixed fields plus 16 directories of 8 bytes; the section table
    // follows directly.
    putWord(image, peAt + 20, 224 | 0x102 << 16);  // optional header size, flags
    putWord(image, peAt + 24, 0x10B);              // PE32
    putWord(image, peAt + 24 + 92, 16);            // data directories
    const std::size_t section = peAt + 24 + 224;
    // Raw size, then raw file offset: 512 + 200 = 712, exactly the image's length, so whatever
    // follows counts as extra.
    putWord(image, section + 16, 200);
    putWord(image, section + 20, 512);
    return image;
}

// Signed as a signing tool does it: zeros to a multiple of 8, then the certificate table,
// named in the security directory.
Bytes signedCopy(Bytes bytes) {
    // Rounds up, so 735 becomes 736 and 712 stays. The offset is recorded before the table is
    // added, so that it names the table's start.
    bytes.resize((bytes.size() + 7) / 8 * 8, 0);
    putWord(bytes, securityEntryAt, static_cast<std::uint32_t>(bytes.size()));
    putWord(bytes, securityEntryAt + 4, 96);
    bytes.resize(bytes.size() + 96, 0x30);
    return bytes;
}

TEST(CarriedPackage, IsFoundInFrontOfASignatureAddedAfterIt) {
    const Bytes player = peImage();
    const Bytes show = bytesOf("the show, 23 bytes long");
    const Bytes carrying = *appendPackage(player, show);
    ASSERT_NE(carrying.size() % 8, 0u);  // the signature's padding is there
    const CarriedPackage found = carriedBy(signedCopy(carrying));
    ASSERT_EQ(found.state, CarriedPackage::State::Found);
    EXPECT_EQ(Bytes(found.bytes->bytes().begin(), found.bytes->bytes().end()), show);

    // A signed bare player carries nothing; neither does one whose certificate is not last.
    EXPECT_EQ(carriedBy(signedCopy(player)).state, CarriedPackage::State::None);
    // The certificate table now ends one byte before the file does, so the search no longer steps
    // back over it.
    Bytes moved = signedCopy(carrying);
    moved.push_back(0);
    EXPECT_EQ(carriedBy(moved).state, CarriedPackage::State::Trailing);
}

TEST(CarriedPackage, BytesAfterTheImageWithoutATrailerAreAnotherState) {
    const Bytes whole = *appendPackage(peImage(), bytesOf("the show"));
    const Bytes cut(whole.begin(), whole.end() - 3);  // the trailer lost its end on the way
    const CarriedPackage trailing = carriedBy(cut);
    EXPECT_EQ(trailing.state, CarriedPackage::State::Trailing);
    // Everything behind the section's end counts, the package as well as the remains of its
    // trailer.
    EXPECT_EQ(trailing.extraBytes, cut.size() - 712);
    EXPECT_EQ(carriedBy(peImage()).state, CarriedPackage::State::None);
}

}  // namespace
}  // namespace slideshow
