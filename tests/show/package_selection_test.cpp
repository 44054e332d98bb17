/*
 * Checks the steps from a command line to an accepted package: taking the path out of the raw text
 * or the argument array, wording a failed open, and judging the bytes read. Most tests run a table
 * of inputs through one function and print the input or the case name when a row fails. Refused
 * packages are bent copies of one good package, apart from two tiny ones and an empty one.
 */
#include "show/package_selection.h"

#include <gtest/gtest.h>

#include "package_fixtures.h"

namespace slideshow {
namespace {

TEST(WindowsCommandLinePath, DropsTheProgramNameBlanksAndOnePairOfQuotes) {
    struct Case {
        std::string_view commandLine;
        std::string_view path;
    };
    // Blanks inside an unquoted path are kept, since everything after the program name is one
    // path; a tab separates as well as a space. Quotes go only when they stand at both ends, so
    // ""twice"" keeps its inner pair.
    const Case cases[] = {
        {"slideshow.exe", ""},
        {"\"C:\\Program Files\\slideshow.exe\"", ""},
        {"slideshow.exe show.pkg", "show.pkg"},
        {"slideshow.exe   C:\\My Shows\\holiday.show  ", "C:\\My Shows\\holiday.show"},
        {"\"C:\\My Tools\\slideshow.exe\" \"C:\\My Shows\\holiday.show\"", "C:\\My Shows\\holiday.show"},
        {"\"C:\\a b\\slideshow.exe\"\"C:\\x.show\"", "C:\\x.show"},  // no blank after the name
        {"slideshow.exe \"\"", ""},
        {"slideshow.exe \"half.show", "\"half.show"},  // no closing quote: nothing is removed
        {"slideshow.exe \"\"twice\"\"", "\"twice\""},  // only one pair
        {"\"unclosed name", ""},
        {"", ""},
        {"slideshow.exe\t\"C:\\\xE6\x97\xA5\xE6\x9C\xAC\\s.show\"", "C:\\\xE6\x97\xA5\xE6\x9C\xAC\\s.show"},
    };
    for (const Case& c : cases) EXPECT_EQ(windowsCommandLinePath(c.commandLine), c.path) << c.commandLine;
}

TEST(CommandLineText, JoinsTheArgumentsWithSingleSpaces) {
    const char* none[] = {"slideshow"};
    const char* one[] = {"slideshow", "show.pkg"};
    // A path the shell split at its blank is put together again, and the program name in element 0
    // is left out.
    const char* split[] = {"slideshow", "my", "holiday show.pkg"};
    EXPECT_EQ(commandLineText(1, none), "");
    EXPECT_EQ(commandLineText(2, one), "show.pkg");
    EXPECT_EQ(commandLineText(3, split), "my holiday show.pkg");
}

TEST(OpenFailureText, NamesTheFileAndTheReason) {
    EXPECT_EQ(openFailureText("a b.show", FileOpenResult::NotFound), "cannot open a b.show: no such file");
    EXPECT_EQ(openFailureText("shows", FileOpenResult::IsFolder), "cannot open shows: is a folder");
    EXPECT_EQ(openFailureText("x", FileOpenResult::ReadFailed), "cannot open x: could not be read");
}

TEST(AcceptNamedPackage, AcceptsOrSaysWhy) {
    const std::vector<std::uint8_t> good = testing::twoSlidePackage();
    // Starts non-empty so that the check below shows that success clears it.
    std::string failure = "stale";
    const auto accepted = acceptNamedPackage(good, "good.show", failure);
    ASSERT_TRUE(accepted);
    // The same address means the package refers to the caller's bytes, so these must outlive it.
    EXPECT_EQ(accepted->bytes().data(), good.data());
    EXPECT_EQ(failure, "");

    const std::string size = std::to_string(good.size());
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 3);
    std::vector<std::uint8_t> longer = good;
    longer.resize(good.size() + 5);
    std::vector<std::uint8_t> noTitleEnd = good;
    // Fills the whole title field, bytes 28 to 107, leaving no NUL. With the wrong size word set
    // next, the bytes no longer pass for a damaged package.
    std::fill(noTitleEnd.begin() + 28, noTitleEnd.begin() + 108, 'x');
    testing::setWord(noTitleEnd, 0, static_cast<std::uint32_t>(good.size() + 1));
    std::vector<std::uint8_t> hugeTable = good;
    testing::setWord(hugeTable, 0, static_cast<std::uint32_t>(good.size() + 1));
    // At 16 bytes a row this count needs 2^32 bytes, which would wrap to 0 in 32-bit arithmetic
    // and seem to fit.
    testing::setWord(hugeTable, 4, 0x10000000);
    std::vector<std::uint8_t> shortHeader{50, 0, 0, 0};
    shortHeader.resize(50);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string failure;
    };
    const std::vector<Case> cases{
        {"cut", cut,
         "s is a damaged show package: it holds " + std::to_string(cut.size()) + " bytes where its header says " +
             size + " (cut short)"},
        {"longer", longer,
         "s is a damaged show package: it holds " + std::to_string(longer.size()) +
             " bytes where its header says " + size + " (bytes added at its end)"},
        {"empty", {}, "s is not a show package"},
        {"three bytes", {3, 0, 0}, "s is not a show package"},
        {"size matches, no header", shortHeader, "s is not a show package"},
        {"title without an end", noTitleEnd, "s is not a show package"},
        {"table bigger than its size", hugeTable, "s is not a show package"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(acceptNamedPackage(c.bytes, "s", failure)) << c.name;
        EXPECT_EQ(failure, c.failure) << c.name;
    }
}

}  // namespace
}  // namespace slideshow
