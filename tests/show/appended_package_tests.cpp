/*
 * Checks how a show package is carried at the end of an executable: executable bytes, package
 * bytes, then a 12-byte trailer of package size and magic. Small helpers build that layout by
 * hand, so the functions are compared with separately made bytes and not only with each other. The
 * in-memory finder answers an unfitting trailer with an empty span, while locateAppendedPackage
 * works from the trailer and the file size alone and tells a damaged trailer from none.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "show/appended_package.h"

namespace slideshow {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The shifts put the low byte first whatever the host's byte order: 13 becomes 0D 00 00 00,
// followed by the magic.
Bytes trailer(std::uint32_t size, const std::string& magic = "SLDSHPKG") {
    Bytes t = {static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
               static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)};
    return concat(t, bytesOf(magic));
}

// Copies the span into a vector, so the result outlives an argument that is a temporary.
Bytes found(const Bytes& executable) {
    auto span = findAppendedPackage(executable);
    return Bytes(span.begin(), span.end());
}

TEST(AppendedPackage, WriterAndFinderAgreeOnTheLayout) {
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // \x7f escape.
    const Bytes player = bytesOf("\x7f" "ELF player code");
    const Bytes package = bytesOf("package bytes");
    auto carrying = appendPackage(player, package);
    ASSERT_TRUE(carrying);
    EXPECT_EQ(*carrying, concat(concat(player, package), trailer(13)));
    EXPECT_EQ(found(*carrying), package);
    auto rest = withoutAppendedPackage(*carrying);
    EXPECT_EQ(Bytes(rest.begin(), rest.end()), player);
}

TEST(AppendedPackage, EmbeddingAgainReplacesTheCarriedPackage) {
    const Bytes player = bytesOf("player");
    auto first = appendPackage(player, bytesOf("first show"));
    ASSERT_TRUE(first);
    auto second = appendPackage(*first, bytesOf("second"));
    ASSERT_TRUE(second);
    // The second package is shorter than the first, so leftovers would show: 6 + 6 + 12 = 24 bytes
    // are expected.
    EXPECT_EQ(*second, concat(concat(player, bytesOf("second")), trailer(6)));
}

TEST(AppendedPackage, NothingIsFoundWithoutAFittingTrailer) {
    const Bytes body = bytesOf("executable and package");
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The body is 22 bytes long, so the size one past the start is 23.
    const Case cases[] = {
        {"empty", {}},
        {"shorter than a trailer", bytesOf("SLDSHPKG")},
        {"no trailer", body},
        {"wrong magic", concat(body, trailer(7, "SLDSHPKX"))},
        {"size zero", concat(body, trailer(0))},
        {"size past the start", concat(body, trailer(static_cast<std::uint32_t>(body.size()) + 1))},
        {"size with the top bit set", concat(body, trailer(0x80000004u))},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(findAppendedPackage(c.bytes).empty()) << c.what;
        EXPECT_EQ(withoutAppendedPackage(c.bytes).size(), c.bytes.size()) << c.what;
    }
}

TEST(AppendedPackage, TheTrailerAloneLocatesThePackageOrSaysItIsDamaged) {
    using State = AppendedPlace::State;
    struct Case {
        const char* what;
        Bytes trailer;
        std::uint64_t fileSize;
        State state;
        std::uint64_t offset;
    };
    const std::uint64_t big = 5'000'000'000;  // past 4 GiB: only the offset needs 64 bits
    // The offset is file size - 12 - package size: 1000 - 12 - 100 = 888. In a file of 112 bytes a
    // size of 100 just fits at offset 0, and 101 is damage.
    const Case cases[] = {
        {"fits", trailer(100), 1000, State::Found, 888},
        {"fills the file", trailer(100), 112, State::Found, 0},
        {"in a big file", trailer(0x40000000), big, State::Found, big - 12 - 0x40000000},
        {"one byte too many", trailer(101), 112, State::Damaged, 0},
        {"size zero", trailer(0), 1000, State::Damaged, 0},
        {"wrong magic", trailer(100, "SLDSHPKX"), 1000, State::None, 0},
        {"short trailer", Bytes(11, 0), 1000, State::None, 0},
        {"file shorter than the trailer", trailer(0), 11, State::None, 0},
    };
    for (const Case& c : cases) {
        const AppendedPlace place = locateAppendedPackage(c.trailer, c.fileSize);
        EXPECT_EQ(place.state, c.state) << c.what;
        // Only a found package has an offset worth comparing; the zeros in the other rows are
        // fillers.
        if (c.state == State::Found) {
            EXPECT_EQ(place.offset, c.offset) << c.what;
        }
    }
}

TEST(AppendedPackage, APackageMayFillEverythingBeforeTheTrailer) {
    const Bytes package = bytesOf("whole");
    EXPECT_EQ(found(concat(package, trailer(5))), package);
}

TEST(AppendedPackage, AnEmptyPackageIsNotWritten) {
    EXPECT_FALSE(appendPackage(bytesOf("player"), {}));
}

}  // namespace
}  // namespace slideshow
