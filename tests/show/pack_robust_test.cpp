// slideshow-pack on awkward inputs and outputs: nothing lost, nothing left behind, nothing
// hung, and a message that says what happened.

#include <lcms2.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "colour_profile.h"
#include "file_io.h"
#include "pack_tool_fixture.h"
#include "partial_file.h"
#include "picture/jpeg_decoder.h"
#include "support/jpeg_segments.h"
#include "utf8_text.h"
#include "work_sharing.h"

namespace slideshow::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns the permission bits together with set-user-ID, set-group-ID and sticky, without the file
// type. A file that can't be examined gives 0, which differs from the modes the cases expect.
mode_t modeOf(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// A colour picture of one colour (red, green, blue samples).
std::vector<std::uint8_t> flatColourJpeg(int width, int height, std::uint8_t level) {
    // Equal samples give a neutral grey that is still stored as a colour picture, so an RGB
    // profile applies to it and the three channels should come out alike.
    return encodeJpeg({.width = width, .height = height, .kind = JpegKind::Colour, .quality = 95},
                      [=](int, int, std::uint8_t* samples) {
                          samples[0] = samples[1] = samples[2] = level;
                      });
}

// An RGB profile with sRGB's primaries and white but linear curves: its 50% grey is sRGB's
// 188 (0.5 encoded with the sRGB curve).
std::vector<std::uint8_t> linearRgbProfile() {
    // 6504 K is the daylight white point of sRGB. With the white and the primaries the same, only
    // the tone curve differs, and a conversion to sRGB has a single expected result for a grey.
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    // Gamma 1.0 is a straight line. One curve serves all three channels and can be freed once the
    // profile is made, because the profile keeps its own copy.
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve* curves[3] = {linear, linear, linear};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(linear);
    cmsUInt32Number size = 0;
    // With no buffer, the call only reports the size needed; the second call then fills a vector
    // of that size.
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// An APP2 "ICC_PROFILE" segment holding piece sequence of count.
Bytes profileSegment(std::uint8_t sequence, std::uint8_t count, const Bytes& piece) {
    // The length field counts itself, the 12-byte identifier, the two numbering bytes and the
    // piece, but not the marker. A one-byte piece gives length 17 and a segment of 19 bytes. The
    // field has 16 bits, so a piece may be at most 65519 bytes.
    const std::size_t length = 2 + 12 + 2 + piece.size();
    Bytes segment(2 + length);
    segment[0] = 0xFF;
    segment[1] = 0xE2;
    segment[2] = static_cast<std::uint8_t>(length >> 8);
    segment[3] = static_cast<std::uint8_t>(length);
    // Twelve bytes take in the literal's terminating zero, which is part of the identifier.
    std::memcpy(segment.data() + 4, "ICC_PROFILE", 12);
    // The sequence number counts from 1, not 0.
    segment[16] = sequence;
    segment[17] = count;
    std::copy(piece.begin(), piece.end(), segment.begin() + 18);
    return segment;
}

// The JPEG with the segments right after its start-of-image.
Bytes withSegments(const Bytes& jpeg, const std::vector<Bytes>& segments) {
    // The first two bytes are the start-of-image marker and have to stay in front, so the JPEG
    // needs at least two bytes. The segments keep the order they are given in.
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    for (const Bytes& segment : segments) out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// Bytes that are not an acceptable package give an empty list, so a size check reports them.
// Callers that go on to read a slide's fields keep the bytes in a variable meanwhile.
std::vector<SlideRecord> slidesOf(const std::vector<std::uint8_t>& bytes) {
    const auto package = ShowPackage::accept(bytes);
    return package ? package->slides() : std::vector<SlideRecord>{};
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class PackRobust : public PackTool {};

// Each case makes its inputs in root, runs create with them and looks at what came of it.
TEST_F(PackRobust, CreateOnAwkwardInputsAndOutputs) {
    struct Case {
        const char* name;
        // Makes the inputs in the folder and returns create's arguments after "-o OUT".
        std::function<std::vector<std::string>(const fs::path& folder, const fs::path& out)> setUp;
        int status;
        std::vector<std::string> said;  // parts of standard error
        // May be null when the status and the messages say enough; the loop then skips it.
        std::function<void(const fs::path& folder, const fs::path& out)> check;
    };
    const auto picture = [](const fs::path& at) { writeFile(at, greyJpeg(8, 8, 30)); };
    const Case cases[] = {
        {"a bad clip leaves its picture in with --skip-bad",
         [&](const fs::path& f, const fs::path&) {
             // The three files share the stem "a", so they make one slide with a picture, a clip
             // and a caption. Only the clip is dropped, and the caption must still reach the
             // package.
             picture(f / "a.jpg");
             writeText(f / "a.mp3", "not audio");
             writeText(f / "a.txt", "Kept");
             return std::vector<std::string>{"--skip-bad", f.string()};
         },
         0,
         {"a.mp3: MPEG audio clip does not decode", "the slide a.jpg is kept without it",
          "left out 1 bad input (1 caption or clip, their pictures kept)"},
         [](const fs::path&, const fs::path& out) {
             const auto bytes = readFile(out);
             const auto slides = slidesOf(bytes);
             ASSERT_EQ(slides.size(), 1u);
             EXPECT_EQ(slides[0].caption, "Kept");
             EXPECT_TRUE(slides[0].sound.empty());
         }},
        {"a caption with a NUL byte leaves its picture in with --skip-bad",
         [&](const fs::path& f, const fs::path&) {
             picture(f / "a.jpg");
             // Written as bytes, because a text literal with a zero in it would end there when
             // made into a string.
             writeFile(f / "a.txt", Bytes{'x', 0, 'y'});
             return std::vector<std::string>{"--skip-bad", f.string()};
         },
         0,
         {"a.txt: a caption can't hold a NUL byte", "the slide a.jpg is kept without it"},
         [](const fs::path&, const fs::path& out) {
             const auto bytes = readFile(out);
             ASSERT_EQ(slidesOf(bytes).size(), 1u);
         }},
        {"a bad companion still counts as a bad input without --skip-bad",
         [&](const fs::path& f, const fs::path&) {
             picture(f / "a.jpg");
             writeText(f / "a.mp3", "not audio");
             return std::vector<std::string>{f.string()};
         },
         1,
         {"1 bad input; no package written"},
         [](const fs::path&, const fs::path& out) { EXPECT_FALSE(fs::exists(out)); }},
        {"UTF-16 captions with a byte-order mark become UTF-8",
         [&](const fs::path& f, const fs::path&) {
             picture(f / "le.jpg");
             picture(f / "be.jpg");
             // "Café €" and a camera emoji (a surrogate pair), then a line break.
             writeFile(f / "le.txt", Bytes{0xFF, 0xFE, 'C', 0, 'a', 0, 'f', 0, 0xE9, 0, ' ', 0,
                                           0xAC, 0x20, 0x3D, 0xD8, 0xF7, 0xDC, '\r', 0, '\n', 0});
             // Ends in a lone surrogate.
             writeFile(f / "be.txt", Bytes{0xFE, 0xFF, 0, 'O', 0, 'k', 0xD8, 0x00});
             return std::vector<std::string>{f.string()};
         },
         0,
         {},
         [](const fs::path&, const fs::path& out) {
             const auto bytes = readFile(out);
             const auto slides = slidesOf(bytes);
             ASSERT_EQ(slides.size(), 2u);
             // Slide 0 is be.jpg, since the folder's pictures are sorted by name and not by when
             // they were made. The lone surrogate becomes U+FFFD, the replacement character.
             EXPECT_EQ(slides[0].caption, "Ok\xEF\xBF\xBD");
             // The line break at the end of the file is not part of the caption.
             EXPECT_EQ(slides[1].caption, "Caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x93\xB7");
         }},
        {"an existing output keeps its mode",
         [&](const fs::path& f, const fs::path& out) {
             picture(f / "a.jpg");
             writeText(out, "old");
             fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write);
             return std::vector<std::string>{f.string()};
         },
         0,
         {},
         [](const fs::path&, const fs::path& out) {
             // 0600 is the owner's read and write set above, so replacing the file must not fall
             // back to the default mode of a new one.
             EXPECT_EQ(modeOf(out), 0600u);
             EXPECT_EQ(slidesOf(readFile(out)).size(), 1u);
         }},
        {"a read-only output is refused before the work",
         [&](const fs::path& f, const fs::path& out) {
             picture(f / "a.jpg");
             writeText(f / "b.jpg", "not a picture, never read");
             writeText(out, "old");
             fs::permissions(out, fs::perms::owner_read);
             return std::vector<std::string>{f.string()};
         },
         1,
         {"the file is read-only; not replaced (--force replaces it); nothing was done"},
         [](const fs::path&, const fs::path& out) {
             // Neither the content nor the mode may have changed after the refusal.
             EXPECT_EQ(readText(out), "old");
             EXPECT_EQ(modeOf(out), 0400u);
         }},
        {"--force replaces a read-only output, which stays read-only",
         [&](const fs::path& f, const fs::path& out) {
             picture(f / "a.jpg");
             writeText(out, "old");
             fs::permissions(out, fs::perms::owner_read);
             return std::vector<std::string>{"--force", f.string()};
         },
         0,
         {},
         [](const fs::path&, const fs::path& out) {
             EXPECT_EQ(slidesOf(readFile(out)).size(), 1u);
             // The new file takes over the mode of the one it replaces, so --force does not make
             // the output writable.
             EXPECT_EQ(modeOf(out), 0400u);
         }},
        {"an output in a missing folder fails before any input is read",
         [&](const fs::path& f, const fs::path&) {
             writeText(f / "b.jpg", "not a picture, never read");
             return std::vector<std::string>{f.string()};
         },
         1,
         {"can't be used: No such file or directory; nothing was done"},
         nullptr},
        {"--recursive leaves out folder links that lead out of the folder",
         [&](const fs::path& f, const fs::path&) {
             picture(f / "a.jpg");
             fs::create_directory(f / "inner");
             picture(f / "inner" / "b.jpg");
             fs::create_directory(f.parent_path() / "outside");
             picture(f.parent_path() / "outside" / "c.jpg");
             // A relative link is resolved from the folder it lies in. "../.." therefore leads to
             // root_ and "../outside" to the folder beside the inputs, both out of the folder
             // being walked.
             fs::create_directory_symlink("../..", f / "up");
             fs::create_directory_symlink("../outside", f / "out");
             fs::create_directory_symlink("inner", f / "same");  // inside: walked once
             return std::vector<std::string>{"--recursive", f.string()};
         },
         0,
         {": left out 2 folder links leading out of", "(out, up)"},
         [](const fs::path&, const fs::path& out) {
             // c.jpg lies behind a link that was left out, and b.jpg appears once although "same"
             // leads to it as well.
             EXPECT_EQ(slideNames(out), (std::vector<std::string>{"a.jpg", "b.jpg"}));
         }},
        {"a photo of more pixels than the players show is fitted",
         [&](const fs::path& f, const fs::path&) {
             // 20000 x 4000 declared: 80 megapixels, decoded at an eighth of its size.
             writeFile(f / "wide.jpg", test::withFrame(greyJpeg(16, 16, 0), [](auto& j, auto i) {
                           j[i + 5] = 0x0F, j[i + 6] = 0xA0;  // height 4000
                           j[i + 7] = 0x4E, j[i + 8] = 0x20;  // width 20000
                       }));
             return std::vector<std::string>{f.string()};
         },
         0,
         {"wide.jpg: corrupt data"},  // the declared size has no data behind it
         [](const fs::path&, const fs::path& out) {
             const auto bytes = readFile(out);
             const auto slides = slidesOf(bytes);
             ASSERT_EQ(slides.size(), 1u);
             const JpegDecodeResult fitted = decodeJpeg(
                 slides[0].picture.data(), std::int32_t(slides[0].picture.size()));
             // 20000x4000 shrunk by 25 is 800x160, so the declared shape is kept even though the
             // little data there is decodes badly.
             EXPECT_EQ(fitted.width, 800);
             EXPECT_EQ(fitted.height, 160);
         }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases get a folder of their own with the inputs in "in" and the output beside it, so the
        // output is never picked up as an input.
        const fs::path folder = root_ / ("case-" + std::to_string(index)) / "in";
        fs::create_directories(folder);
        fs::path out = folder.parent_path() / "show.pkg";
        // Chosen by the case's name, so renaming that case would silently give it an ordinary
        // output path.
        if (std::string(c.name).find("missing folder") != std::string::npos) {
            out = folder.parent_path() / "no-such-folder" / "show.pkg";
        }
        // The expected messages have to appear on standard error despite --quiet.
        std::vector<std::string> arguments = {"create", "-o", out.string(), "--quiet"};
        // setUp runs before create and may also write the output file, for the cases where one
        // already exists.
        for (std::string& argument : c.setUp(folder, out)) arguments.push_back(argument);
        const RunResult result = run(arguments);
        EXPECT_EQ(result.status, c.status) << result.err;
        for (const std::string& part : c.said) {
            EXPECT_TRUE(contains(result.err, part)) << part << "\n" << result.err;
        }
        if (c.status != 0) {
            // In the failing cases b.jpg is a tripwire: it is no picture, so a complaint about its
            // content would show that inputs were read before the output was refused.
            EXPECT_FALSE(contains(result.err, "b.jpg: not a JPEG")) << result.err;
        }
        if (c.check) c.check(folder, out);
        for (const auto& entry : fs::directory_iterator(folder.parent_path())) {
            // Whether create succeeded or failed, its temporary file must be gone from the
            // output's folder.
            EXPECT_FALSE(contains(entry.path().filename().string(), ".partial-"));
        }
        ++index;
    }
}

// A fitted picture is converted to sRGB through its colour profile; a kept one keeps it.
TEST_F(PackRobust, ColourProfilesAreAppliedToFittedPicturesAndKeptWithKeptOnes) {
    const auto profile = linearRgbProfile();
    // If the profile could not be saved, its size stays 0, and the checks below would say nothing
    // about colour.
    ASSERT_FALSE(profile.empty());
    const fs::path photo = root_ / "linear.jpg";
    const auto tagged = withSegments(flatColourJpeg(64, 64, 128), {profileSegment(1, 1, profile)});
    writeFile(photo, tagged);
    EXPECT_EQ(embeddedColourProfile(tagged), profile);

    const fs::path fitted = root_ / "fitted.pkg", kept = root_ / "kept.pkg";
    // The picture is 64x64, so a 32x32 limit forces it to be resized and encoded again, which is
    // when the profile is applied.
    ASSERT_EQ(run({"create", "-o", fitted.string(), "--picture-size", "32x32", photo.string()})
                  .status,
              0);
    const auto fittedBytes = readFile(fitted);
    const auto slides = slidesOf(fittedBytes);
    ASSERT_EQ(slides.size(), 1u);
    const JpegDecodeResult shown =
        decodeJpeg(slides[0].picture.data(), std::int32_t(slides[0].picture.size()));
    ASSERT_TRUE(shown.pixels);
    // The pixel at (16, 16) in a picture 32 wide.
    const std::uint8_t* middle = shown.pixels.get() + (16 * 32 + 16) * bytesPerPixel;
    for (int channel = 0; channel < 3; ++channel) {
        // 128 of 255 is about 0.502 in linear light, which the sRGB curve encodes as 188. Without
        // the conversion the value would stay near 128. The tolerance of 3 covers rounding and
        // JPEG loss.
        EXPECT_NEAR(middle[channel], 188, 3) << channel;
    }

    ASSERT_EQ(run({"create", "-o", kept.string(), "--keep-pictures", photo.string()}).status, 0);
    const auto keptBytes = readFile(kept);
    const auto keptSlides = slidesOf(keptBytes);
    ASSERT_EQ(keptSlides.size(), 1u);
    // Byte for byte the input file, so the profile's segment is still in it.
    EXPECT_TRUE(std::equal(keptSlides[0].picture.begin(), keptSlides[0].picture.end(),
                           tagged.begin(), tagged.end()));
}

// The man page says everything the usage text does: every command and option.
TEST_F(PackRobust, TheManPageNamesEveryCommandAndOptionOfTheUsage) {
    const RunResult help = run({"--help"});
    ASSERT_EQ(help.status, 0);
    std::string page = readText(fs::path(SLIDESHOW_MAN_DIR) / "slideshow-pack.1");
    // The page's words as they read: "\-" is a minus.
    for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.erase(at, 1);
    std::vector<std::string> words;
    // Splits the usage text at spaces, line ends and punctuation, and keeps the words that start
    // with a hyphen. A lone "-" is passed over. When the last word runs to the end of the text,
    // end is npos and the loop stops there.
    for (std::size_t at = 0; at < help.out.size();) {
        const std::size_t start = help.out.find_first_not_of(" \n[]|.,:;()", at);
        if (start == std::string::npos) break;
        const std::size_t end = help.out.find_first_of(" \n[]|.,:;()", start);
        const std::string word = help.out.substr(start, end - start);
        if (word.starts_with("-") && word.size() > 1) words.push_back(word);
        at = end == std::string::npos ? help.out.size() : end;
    }
    // Split into words, a command looks like any other word of the text, so the names to look for
    // are given here.
    for (const char* command : {"create", "list", "check", "extract", "embed", "export-html"}) {
        words.emplace_back(command);
    }
    // Six of the words are the commands above, so at least 15 must come from the usage. Otherwise
    // a failed split would leave the loop below with almost nothing to check.
    ASSERT_GT(words.size(), 20u);
    for (const std::string& word : words) {
        EXPECT_TRUE(contains(page, word)) << word;
    }
    EXPECT_TRUE(contains(page, ".SH EXIT STATUS"));
}

TEST(PackProfiles, PiecesJoinInOrderAndIncompleteOnesAreNone) {
    // Only a start-of-image and an end-of-image marker, enough to carry segments between them.
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xD9};
    auto piece = [](std::uint8_t sequence, std::uint8_t count, char content) {
        return profileSegment(sequence, count, Bytes{static_cast<std::uint8_t>(content)});
    };
    auto joined = [&](const std::vector<Bytes>& segments) {
        return embeddedColourProfile(withSegments(jpeg, segments));
    };
    // The pieces come in the wrong order in the file; their sequence numbers decide, not their
    // positions.
    EXPECT_EQ(joined({piece(2, 2, 'b'), piece(1, 2, 'a')}), bytesOf("ab"));
    // Piece 2 of 2 is absent, and half a profile is treated as none.
    EXPECT_TRUE(joined({piece(1, 2, 'a')}).empty());
    // Two pieces claim the same number, so neither is taken.
    EXPECT_TRUE(joined({piece(1, 1, 'a'), piece(1, 1, 'b')}).empty());
    // 0 lies outside the range from 1 to the count.
    EXPECT_TRUE(joined({piece(0, 1, 'a')}).empty());
    EXPECT_TRUE(joined({}).empty());
}

TEST(PackText, Utf16WithAByteOrderMarkBecomesUtf8) {
    // Without a byte-order mark there is no result at all, which differs from the empty text that
    // a mark alone gives on the next line.
    EXPECT_FALSE(utf16ToUtf8(bytesOf("plain")));
    EXPECT_EQ(utf16ToUtf8(std::vector<std::uint8_t>{0xFF, 0xFE}), "");
    // The last code unit has only one of its two bytes and becomes U+FFFD instead of being
    // dropped.
    EXPECT_EQ(utf16ToUtf8(std::vector<std::uint8_t>{0xFF, 0xFE, 'a', 0, 'b'}), "a\xEF\xBF\xBD");
    EXPECT_EQ(utf16ToUtf8(std::vector<std::uint8_t>{0xFE, 0xFF, 0xDC, 0x00, 0, 'z'}),
              "\xEF\xBF\xBDz");  // a low surrogate alone
}

// SIGINT and SIGTERM while the output is being written remove the partial file and end the
// program as the signal asks.
TEST(PackPartialFile, SignalsRemoveThePartialFile) {
    // The process ID keeps test runs that share the temporary directory apart.
    const fs::path folder =
        fs::path(::testing::TempDir()) / ("partial-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // The signal is meant to end the process, so it is raised in a child and the test looks at
        // how the child died.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PartialFile partial(folder / "out.show");
            // _exit leaves without running the test program's own cleanup in the child. Status 3
            // means the partial file could not be made or written, and 4 that raise returned and
            // the child lived on.
            if (!partial.valid() || ::write(partial.native(), "x", 1) != 1) ::_exit(3);
            ::raise(signal);
            ::_exit(4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Either of the child's exit codes fails here: it must have been ended by that very
        // signal, so that a shell or a script sees the interruption.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_TRUE(fs::is_empty(folder)) << signal;
    }
    {
        PartialFile committed(folder / "done.show");
        ASSERT_TRUE(committed.valid());
        ASSERT_TRUE(committed.close());
        // The file is closed before commit gives it its final name, so the name appears only with
        // complete content.
        ASSERT_TRUE(committed.commit(folder / "done.show"));
    }
    {
        // Leaves the scope without a commit, so the destructor has to remove the partial file.
        PartialFile abandoned(folder / "left.show");
        ASSERT_TRUE(abandoned.valid());
    }
    // Only the committed file remains; the abandoned one left neither a partial file nor
    // left.show.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::exists(folder / "done.show"));
    fs::remove_all(folder);
}

TEST(PackOutput, TooLittleSpaceIsSaidBeforeTheWork) {
    // 1 << 62 bytes is 4 EiB, more than the temporary directory's disk can have free.
    const std::string error =
        checkOutputPlace(fs::path(::testing::TempDir()) / "x.show", std::uint64_t{1} << 62);
    EXPECT_TRUE(contains(error, "bytes free, and the output needs about")) << error;
    // An empty string means the place can be used.
    EXPECT_EQ(checkOutputPlace(fs::path(::testing::TempDir()) / "x.show", 1), "");
    EXPECT_TRUE(contains(checkOutputPlace(::testing::TempDir(), 1), "is a folder"));
}

TEST(PackWorkers, FollowTheAffinityAndRunOnFewerWhenAsked) {
    cpu_set_t saved;
    ASSERT_EQ(::sched_getaffinity(0, sizeof saved, &saved), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the first core of the current set and not simply core 0, which this process may not be
    // allowed to use.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &saved)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(usableCores(), 1u);
    // Restored at once, so the tests after this one run on all their cores again.
    ASSERT_EQ(::sched_setaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(usableCores(), static_cast<std::size_t>(CPU_COUNT(&saved)));

    for (const std::size_t workers : {0u, 1u, 4u}) {
        std::atomic<int> ran{0};
        runOnWorkers(workers, [&] { ++ran; });
        // Asking for 0 workers still runs the work once, so it is never silently left out.
        EXPECT_EQ(ran, std::max<int>(1, static_cast<int>(workers)));
    }
}

// Shares wait until they fit; one larger than the whole budget runs alone.
TEST(PackWorkers, TheMemoryBudgetBoundsWhatIsHeldAtOnce) {
    struct Case {
        std::uint64_t budget, share;
        int mostAtOnce;
    };
    // With 512, two shares of 200 make 400 and a third would make 600, so two fit. Five shares of
    // 100 fit and a sixth does not. 600 is over the whole budget and has to run alone instead of
    // waiting forever.
    for (const Case c : {Case{512, 200, 2}, Case{512, 600, 1}, Case{512, 100, 5}}) {
        MemoryBudget budget(c.budget);
        std::atomic<int> holding{0}, most{0}, started{0};
        auto work = [&] {
            ++started;
            for (int round = 0; round < 20; ++round) {
                // The share is held until the end of the round. holding goes up after it is taken
                // and down before it is given back, so the count never exceeds the shares really
                // held.
                const BudgetShare share(&budget, c.share);
                const int now = ++holding;
                // Raises most to now if it is higher. When another thread changes most first, the
                // exchange fails and loads the new value into seen, and the comparison is made
                // again.
                for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                // Lets other threads run while the share is held, so that rounds are more likely
                // to overlap.
                std::this_thread::yield();
                --holding;
            }
        };
        runOnWorkers(8, work);
        // An upper bound only, since the scheduler may never let that many threads overlap.
        EXPECT_LE(most, c.mostAtOnce) << c.share;
        // All eight workers ran and came to an end, including those that had to wait for a share.
        EXPECT_EQ(started, 8);
    }
}

}  // namespace
}  // namespace slideshow::testing
