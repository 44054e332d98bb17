// End-to-end tests of the Linux player: the real program on Qt's offscreen platform, its
// sound recorded by SDL's disk audio driver. Each test leaves its screenshots, report and
// recorded sound in a folder of its own under the build tree.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <QImage>
#include <QProcess>

#include "picture/jpeg_decoder.h"
#include "picture/jpeg_encoder.h"
#include "picture/pixel_scaling.h"
#include "show/show_package.h"
#include "sound/clip_source.h"
#include "support/test_files.h"
#include "support/wave_file.h"

namespace slideshow {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using test::readFile;
using test::writeFile;

const std::string binDir = BIN_DIR;
const std::string player = binDir + "/slideshow";
const std::string barePlayer = binDir + "/slideshow-bare";
const std::string driver = binDir + "/slideshow-e2e-driver";
const std::string packTool = binDir + "/slideshow-pack";
const std::string mpadec = binDir + "/mpadec";

fs::path freshDir(const std::string& name) {
    fs::path dir = fs::path(WORK_DIR) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct PlayerRun {
    bool finished = false;
    int exitCode = -1;
    std::map<std::string, std::string> report;
    fs::path dir;
};

// The offscreen screen and the disk sound driver, writing into dir.
QProcessEnvironment offscreenEnvironment(const fs::path& dir) {
    const fs::path screen = dir / "screen.json";
    std::ofstream(screen) << R"({"screens": [{"name": "e2e", "x": 0, "y": 0, "width": 1280,)"
                          << R"( "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96}]})";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", QString::fromStdString("offscreen:configfile=" + screen.string()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir.string()));
    environment.insert("SDL_AUDIODRIVER", "disk");
    environment.insert("SDL_DISKAUDIOFILE", QString::fromStdString((dir / "sound.raw").string()));
    return environment;
}

// Runs a program to its end with the offscreen screen and the disk sound driver.
PlayerRun runProgram(const std::string& program, const QStringList& arguments, const fs::path& dir,
               const std::string& scenario = "look", int waitMs = 1500,
               const std::string& choice = "center", const QString& scaleFactor = {},
               const std::string& audioDriver = "disk") {
    QProcessEnvironment environment = offscreenEnvironment(dir);
    if (!scaleFactor.isEmpty()) environment.insert("QT_SCALE_FACTOR", scaleFactor);
    environment.insert("SDL_AUDIODRIVER", QString::fromStdString(audioDriver));
    environment.insert("SLIDESHOW_E2E_SCENARIO", QString::fromStdString(scenario));
    environment.insert("SLIDESHOW_E2E_OUT", QString::fromStdString(dir.string()));
    environment.insert("SLIDESHOW_E2E_WAIT_MS", QString::number(waitMs));
    environment.insert("SLIDESHOW_E2E_CHOICE", QString::fromStdString(choice));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(dir.string()));
    process.setStandardOutputFile(QString::fromStdString((dir / "output.txt").string()));
    process.setStandardErrorFile(QString::fromStdString((dir / "output.txt").string()), QIODevice::Append);
    process.start(QString::fromStdString(program), arguments);
    PlayerRun run;
    run.dir = dir;
    run.finished = process.waitForFinished(60000);
    if (!run.finished) process.kill();
    process.waitForFinished();
    if (run.finished && process.exitStatus() == QProcess::NormalExit) run.exitCode = process.exitCode();

    std::ifstream report(dir / "report.txt");
    for (std::string line; std::getline(report, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) run.report[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return run;
}

void runTool(const QStringList& arguments) {
    QProcess process;
    process.start(QString::fromStdString(packTool), arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// The records point into bytes, which must outlive them.
std::vector<SlideRecord> slidesOf(const Bytes& bytes) {
    auto package = ShowPackage::accept(bytes);
    return package ? package->slides() : std::vector<SlideRecord>{};
}

// A slide's picture as the player shows it when scaled to width x height.
QImage expectedPicture(const SlideRecord& slide, int width, int height) {
    std::int32_t w = 0, h = 0;
    PixelBuffer pixels =
        decodeJpegToPixels(slide.picture.data(), static_cast<std::int32_t>(slide.picture.size()), w, h);
    if (!pixels) return {};
    PixelBuffer scaled = scaleNearest(pixels.get(), w, h, width, height);
    QImage image(width, height, QImage::Format_RGB32);
    const std::uint8_t* p = scaled.get();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, p += 4) row[x] = qRgb(p[2], p[1], p[0]);
    }
    return image;
}

// Pixels of the screenshot's slide area (below the 18-pixel button row) that differ from
// expected, which is placed at (x, 18 + y).
int differingPixels(const QImage& shot, const QImage& expected, int x = 0, int y = 0) {
    if (shot.isNull() || expected.isNull()) return -1;
    const QImage area = shot.convertToFormat(QImage::Format_RGB32).copy(x, 18 + y, expected.width(), expected.height());
    int differing = 0;
    for (int row = 0; row < expected.height(); ++row) {
        for (int column = 0; column < expected.width(); ++column) {
            if ((area.pixel(column, row) & 0xFFFFFF) != (expected.pixel(column, row) & 0xFFFFFF)) ++differing;
        }
    }
    return differing;
}

// An observation of the run's report; empty when it was not made.
std::string value(const PlayerRun& run, const std::string& key) {
    auto it = run.report.find(key);
    return it == run.report.end() ? std::string() : it->second;
}

QImage screenshot(const PlayerRun& run, const char* name) {
    return QImage(QString::fromStdString((run.dir / (std::string(name) + ".png")).string()));
}

TEST(QtPlayer, DefaultShowOpensItsWindowAndAdvancesAfterTheDelay) {
    const Bytes show = readFile(DEFAULT_SHOW);
    const auto slides = slidesOf(show);
    ASSERT_GE(slides.size(), 2u);
    const auto header = ShowPackage::accept(show)->header();
    const int width = header.defaultWidth(), height = header.defaultHeight();
    const PlayerRun run = runProgram(driver, {}, freshDir("default_show"), "look", 10000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);  // closing the window ends the program normally
    EXPECT_EQ(value(run, "title"), std::string(header.title()));
    EXPECT_EQ(value(run, "visible"), "1");
    EXPECT_EQ(value(run, "client"), std::to_string(width) + "x" + std::to_string(height + 18));
    EXPECT_EQ(value(run, "focus"), "main");
    EXPECT_EQ(run.report.count("closing"), 1u);

    // The default placement fills the slide area with the picture.
    EXPECT_EQ(differingPixels(screenshot(run, "main"), expectedPicture(slides[0], width, height)), 0);
    // A slide stays delay + 1 ticks of 100 ms; a busy machine may only make that later.
    const std::string changed = value(run, "changed_after_ms");
    ASSERT_NE(changed, "none") << "the show did not advance";
    EXPECT_GE(std::atoi(changed.c_str()), (header.delayTicks() + 1) * 100 - 50);
    EXPECT_EQ(differingPixels(screenshot(run, "later"), expectedPicture(slides[1], width, height)), 0);
}

TEST(QtPlayer, ShowsAPhotoTakenUprightTheRightWayUp) {
    // Stored as a camera held upright stores it (orientation 6: to be turned a quarter
    // clockwise): 2 x 3 blocks of 100 pixels, A B / C D / E F, shown as E C A / F D B.
    const fs::path dir = freshDir("orientation");
    const QRgb colours[6] = {qRgb(230, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 230),
                             qRgb(230, 230, 30), qRgb(30, 220, 220), qRgb(220, 30, 220)};
    const Bytes stored = encodeJpeg({.width = 200, .height = 300, .quality = 95}, [&](int x, int y, std::uint8_t* s) {
        const QRgb c = colours[(y / 100) * 2 + x / 100];
        s[0] = std::uint8_t(qRed(c)), s[1] = std::uint8_t(qGreen(c)), s[2] = std::uint8_t(qBlue(c));
    });
    writeFile(dir / "upright.jpg", withExifSegment(stored, 6));
    runTool({"create", "-o", QString::fromStdString((dir / "show.pkg").string()), "--title", "Upright",
             "--size", "300x200", QString::fromStdString((dir / "upright.jpg").string())});

    const PlayerRun run = runProgram(driver, {QString::fromStdString((dir / "show.pkg").string())}, dir, "look", 0);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    const QImage shot = screenshot(run, "main");
    ASSERT_FALSE(shot.isNull());
    const char* shown = "ECAFDB";
    for (int i = 0; i < 6; ++i) {
        const QRgb want = colours[shown[i] - 'A'];
        const QRgb got = shot.pixel(100 * (i % 3) + 50, 18 + 100 * (i / 3) + 50);
        EXPECT_NEAR(qRed(got), qRed(want), 12) << "block " << i;
        EXPECT_NEAR(qGreen(got), qGreen(want), 12) << "block " << i;
        EXPECT_NEAR(qBlue(got), qBlue(want), 12) << "block " << i;
    }
}

// A picture of one colour.
Bytes plainJpeg(int width, int height, QRgb colour) {
    return encodeJpeg({.width = width, .height = height, .quality = 95},
                      [&](int, int, std::uint8_t* s) {
                          s[0] = std::uint8_t(qRed(colour)), s[1] = std::uint8_t(qGreen(colour));
                          s[2] = std::uint8_t(qBlue(colour));
                      });
}

bool near(QRgb got, QRgb want) {
    return std::abs(qRed(got) - qRed(want)) <= 12 && std::abs(qGreen(got) - qGreen(want)) <= 12 &&
           std::abs(qBlue(got) - qBlue(want)) <= 12;
}

// A mix of two colours, neither of them: from + t x (to - from) with t well inside 0 to 1,
// t taken from the channel that differs most and the others agreeing with it.
bool between(QRgb got, QRgb from, QRgb to) {
    const int g[3] = {qRed(got), qGreen(got), qBlue(got)};
    const int a[3] = {qRed(from), qGreen(from), qBlue(from)};
    const int b[3] = {qRed(to), qGreen(to), qBlue(to)};
    int widest = 0;
    for (int c = 1; c < 3; ++c) {
        if (std::abs(b[c] - a[c]) > std::abs(b[widest] - a[widest])) widest = c;
    }
    if (a[widest] == b[widest]) return false;
    const double t = double(g[widest] - a[widest]) / (b[widest] - a[widest]);
    if (t < 0.1 || t > 0.9) return false;
    for (int c = 0; c < 3; ++c) {
        if (std::abs(g[c] - (a[c] + t * (b[c] - a[c]))) > 12) return false;
    }
    return true;
}

TEST(QtPlayer, ANewShowLetterboxesAPortraitAndCrossFadesToTheNextSlide) {
    const fs::path dir = freshDir("fade");
    const QRgb red = qRgb(230, 30, 30), blue = qRgb(30, 30, 230), black = qRgb(0, 0, 0);
    writeFile(dir / "a.jpg", plainJpeg(300, 400, red));
    writeFile(dir / "b.jpg", plainJpeg(400, 300, blue));
    const QString show = QString::fromStdString((dir / "show.pkg").string());
    runTool({"create", "-o", show, "--delay", "30", "--transition", "fade:2",
             QString::fromStdString((dir / "a.jpg").string()),
             QString::fromStdString((dir / "b.jpg").string())});

    const PlayerRun run = runProgram(driver, {show}, dir, "fade");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(value(run, "fade_started"), "1");
    ASSERT_NE(value(run, "fade_middle"), "none");
    // The portrait keeps its proportions: 450 x 600 in the middle of 800 x 600, black beside.
    const QImage before = screenshot(run, "fade_before");
    ASSERT_FALSE(before.isNull());
    EXPECT_TRUE(near(before.pixel(400, 18 + 300), red));
    EXPECT_TRUE(near(before.pixel(176, 18 + 300), red));
    EXPECT_TRUE(near(before.pixel(173, 18 + 300), black));
    EXPECT_TRUE(near(before.pixel(100, 18 + 300), black));
    // Mid-fade: the picture and the letterbox bars are blends of both slides.
    const QImage middle = screenshot(run, "fade_middle");
    EXPECT_TRUE(between(middle.pixel(400, 18 + 300), red, blue))
        << std::hex << middle.pixel(400, 318);
    EXPECT_TRUE(between(middle.pixel(100, 18 + 300), black, blue))
        << std::hex << middle.pixel(100, 318);
    // A key ends the fade at once.
    EXPECT_EQ(value(run, "fade_after_key"), "ended");
    const QImage after = screenshot(run, "fade_after");
    EXPECT_TRUE(near(after.pixel(400, 18 + 300), blue));
    EXPECT_TRUE(near(after.pixel(100, 18 + 300), blue));
}

TEST(QtPlayer, SettingsDialogChangesTheBackgroundColour) {
    const Bytes show = readFile(DEFAULT_SHOW);
    const auto slides = slidesOf(show);
    ASSERT_FALSE(slides.empty());
    const auto header = ShowPackage::accept(show)->header();

    // The script sets the colour trackbars to pure red, picks centred placement and says OK
    // after a time longer than the show's delay, during which the show must stay on slide 0.
    const PlayerRun run = runProgram(driver, {}, freshDir("settings_dialog"), "settings");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.report.count("error"), 0u) << value(run, "error");
    EXPECT_EQ(value(run, "dialog_title"), "SlideShow Control");
    EXPECT_EQ(value(run, "focus_in_dialog"), "other");
    EXPECT_EQ(run.report.count("dialog_closed"), 1u);

    const QImage after = screenshot(run, "after_settings");
    ASSERT_FALSE(after.isNull());
    EXPECT_EQ(after.pixel(0, 18) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(after.pixel(after.width() - 1, after.height() - 1) & 0xFFFFFF, 0xFF0000u);
    // The picture keeps its own size, centred in the slide area.
    std::int32_t w = 0, h = 0;
    ASSERT_TRUE(decodeJpegToPixels(slides[0].picture.data(),
                                   static_cast<std::int32_t>(slides[0].picture.size()), w, h));
    EXPECT_EQ(differingPixels(after, expectedPicture(slides[0], w, h), (header.defaultWidth() - w) / 2,
                              (header.defaultHeight() - h) / 2),
              0);
}

TEST(QtPlayer, EveryDialogControlTakesAClick) {
    // Clicked where a user clicks: on a box's or radio button's text, in an edit's or a
    // trackbar's middle. No group box or label on top may take the click.
    const PlayerRun run = runProgram(driver, {}, freshDir("dialog_clicks"), "clicks");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.report.count("error"), 0u) << value(run, "error");
    for (int id : {1001, 1032, 1003, 1023, 1024, 1025, 1005, 1006, 1026, 1004, 1007, 1030, 1034, 1033}) {
        EXPECT_EQ(value(run, "click_" + std::to_string(id)), "1") << "control " << id;
    }
}

TEST(QtPlayer, KeysMoveTheShow) {
    const Bytes show = readFile(DEFAULT_SHOW);
    const auto slides = slidesOf(show);
    ASSERT_GE(slides.size(), 3u);
    const auto header = ShowPackage::accept(show)->header();
    const int width = header.defaultWidth(), height = header.defaultHeight();
    // After a click on the play/stop button (the show stops), each key in turn.
    const PlayerRun run = runProgram(driver, {}, freshDir("keys"), "keys");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(value(run, "focus_after_click"), "main");
    const std::size_t last = slides.size() - 1;
    const std::pair<const char*, std::size_t> shots[] = {
        {"key_right", 1}, {"key_end", last}, {"key_home", 0}, {"key_left", last}, {"key_pagedown", 0},
        {"key_escape", 0}};
    for (const auto& [name, slide] : shots) {
        EXPECT_EQ(differingPixels(screenshot(run, name), expectedPicture(slides[slide], width, height)), 0)
            << name << ": not slide " << slide;
    }
}

TEST(QtPlayer, ACaptionShowsOnOneLineWithItsFullTextAsTooltip) {
    const fs::path dir = freshDir("caption");
    const Bytes show = readFile(DEFAULT_SHOW);
    const auto slides = slidesOf(show);
    ASSERT_FALSE(slides.empty());
    writeFile(dir / "one.jpg", Bytes(slides[0].picture.begin(), slides[0].picture.end()));
    std::ofstream(dir / "one.txt") << "Gr\xC3\xBC\xC3\x9F" "e aus dem Urlaub\r\nam Meer\nund in den Bergen";
    runTool({"create", "-o", QString::fromStdString((dir / "show.pkg").string()), "--title", "Captions",
             QString::fromStdString((dir / "one.jpg").string())});
    const PlayerRun run = runProgram(driver, {QString::fromStdString((dir / "show.pkg").string())}, dir);
    ASSERT_TRUE(run.finished);
    const std::string oneLine = "Gr\xC3\xBC\xC3\x9F" "e aus dem Urlaub am Meer und in den Bergen";
    EXPECT_EQ(value(run, "caption"), oneLine);
    EXPECT_EQ(value(run, "caption_tooltip"), oneLine);
}

TEST(QtPlayer, FullScreenFillsTheScreen) {
    const PlayerRun run = runProgram(driver, {}, freshDir("full_screen"), "settings", 0, "full screen");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(value(run, "position"), "0,0");
    // The title bar takes its share of the screen's height; the width is the screen's.
    const std::string client = value(run, "client");
    EXPECT_EQ(client.substr(0, 5), "1280x");
    const int height = std::atoi(client.substr(5).c_str());
    EXPECT_GT(height, 900);
    EXPECT_LE(height, 1024);
    EXPECT_EQ(screenshot(run, "after_settings").size(), QSize(1280, height));
}

TEST(QtPlayer, F11FillsTheScreenWithoutAFrameEscapeRestoresAndCtrlQQuits) {
    const Bytes show = readFile(DEFAULT_SHOW);
    const auto slides = slidesOf(show);
    ASSERT_FALSE(slides.empty());
    const PlayerRun run = runProgram(driver, {}, freshDir("full_screen_keys"), "fullscreen");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(value(run, "full"), "0,0 1280x1024");
    EXPECT_EQ(value(run, "frameless"), "1");
    // The slide area is the screen less the button row; the default placement stretches.
    EXPECT_EQ(differingPixels(screenshot(run, "full"), expectedPicture(slides[0], 1280, 1006)), 0);
    EXPECT_EQ(value(run, "restored"), value(run, "normal"));
    EXPECT_EQ(value(run, "ctrl_q"), "sent");
    EXPECT_EQ(run.report.count("ctrl_q_ignored"), 0u) << "Ctrl+Q did not end the program";
}

TEST(QtPlayer, AtScaleFactorTwoALargePictureShowsDetailFinerThanTheLogicalPixels) {
    // An 800 x 600 picture of fine stripes in a 400 x 300 slide area: at 200 % the screen
    // has its 800 x 600 device pixels, so neighbouring device pixels differ. Drawn at
    // logical size and doubled, every 2 x 2 block would be one colour.
    const fs::path dir = freshDir("scale_factor_two");
    const Bytes picture = encodeJpeg({.width = 800, .height = 600, .quality = 98},
                                     [](int x, int y, std::uint8_t* s) {
                                         const std::uint8_t v = ((x + y) % 2) ? 230 : 20;
                                         s[0] = s[1] = s[2] = v;
                                     });
    writeFile(dir / "fine.jpg", picture);
    runTool({"create", "-o", QString::fromStdString((dir / "show.pkg").string()), "--size",
             "400x300", "--keep-pictures", QString::fromStdString((dir / "fine.jpg").string())});
    const PlayerRun run = runProgram(driver, {QString::fromStdString((dir / "show.pkg").string())},
                                     dir, "look", 0, "center", "2");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(value(run, "client"), "400x318");
    const QImage shot = screenshot(run, "main").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(800, 636));
    int uniform = 0, blocks = 0;
    for (int y = 36 + 50; y < 636 - 50; y += 2) {
        for (int x = 50; x < 750; x += 2, ++blocks) {
            const QRgb p = shot.pixel(x, y);
            const bool same = shot.pixel(x + 1, y) == p && shot.pixel(x, y + 1) == p &&
                              shot.pixel(x + 1, y + 1) == p;
            if (same) ++uniform;
        }
    }
    EXPECT_LT(uniform, blocks / 20) << uniform << " of " << blocks << " 2x2 blocks are one colour";
}

// A 16-bit WAV of a 440 Hz sine (and 660 Hz in the second channel).
Bytes sineWave(int sampleRate, int channels, double seconds) {
    const int frames = static_cast<int>(sampleRate * seconds);
    std::vector<std::int16_t> pcm;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        for (int c = 0; c < channels; ++c) {
            const double frequency = c == 0 ? 440 : 660;
            pcm.push_back(static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * frequency * t)));
        }
    }
    return test::wavFile(pcm, sampleRate, channels);
}

// The PCM the player's decoding chain makes of a clip, read as the player reads it: until
// the decoder runs dry.
Bytes decodedPcm(std::span<const std::uint8_t> clip, int& channels) {
    ClipSource source;
    std::int32_t expected = 0;
    auto format = source.openClip(clip.data(), static_cast<std::int32_t>(clip.size()), expected);
    if (!format) return {};
    channels = format->channels;
    Bytes pcm;
    std::vector<std::uint8_t> block(65536);
    for (int got = 0; (got = source.readPcm(block.data(), 65536)) > 0;) {
        pcm.insert(pcm.end(), block.begin(), block.begin() + got);
    }
    return pcm;
}

// Drops the silent frames at both ends: the device plays silence before and after a clip.
Bytes trimSilence(Bytes pcm, std::size_t frameBytes) {
    auto silent = [&](std::size_t at) {
        for (std::size_t i = 0; i < frameBytes; ++i) {
            if (pcm[at + i] != 0) return false;
        }
        return true;
    };
    pcm.resize(pcm.size() / frameBytes * frameBytes);
    std::size_t begin = 0, end = pcm.size();
    while (begin < end && silent(begin)) begin += frameBytes;
    while (end > begin && silent(end - frameBytes)) end -= frameBytes;
    return Bytes(pcm.begin() + static_cast<std::ptrdiff_t>(begin), pcm.begin() + static_cast<std::ptrdiff_t>(end));
}

struct ClipCase {
    const char* name;
    const char* encoder;
    QStringList options;
    int sampleRate;
    int channels;
    // The encoder records its delay and padding (a LAME tag): the clip decodes to exactly the
    // samples it was made from.
    bool gapless = false;
};

// What mpadec makes of a clip: 16-bit PCM.
Bytes mpadecPcm(const fs::path& clip) {
    QProcess process;
    process.start(QString::fromStdString(mpadec), {QString::fromStdString(clip.string())});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    const QByteArray out = process.readAllStandardOutput();
    return Bytes(out.begin(), out.end());
}

// Printed by name, so that the test's listed name stays short.
void PrintTo(const ClipCase& clip, std::ostream* out) { *out << clip.name; }

// Writes dir/show.pkg: slide 0 of the default show with a caption and a sine tone of the given
// length as its clip. A long delay keeps the show on its one slide, so the clip plays once.
void makeOneClipShow(const fs::path& dir, const ClipCase& clip, double seconds) {
    const Bytes show = readFile(DEFAULT_SHOW);
    const auto defaultSlides = slidesOf(show);
    ASSERT_FALSE(defaultSlides.empty());
    writeFile(dir / "slide.jpg", Bytes(defaultSlides[0].picture.begin(), defaultSlides[0].picture.end()));
    std::ofstream(dir / "slide.txt") << "A slide with sound";
    writeFile(dir / "tone.wav", sineWave(clip.sampleRate, clip.channels, seconds));
    const std::string extension = std::string(clip.encoder) == "lame" ? ".mp3" : ".mp2";
    QProcess encoder;
    encoder.start(clip.encoder, clip.options + QStringList{QString::fromStdString((dir / "tone.wav").string()),
                                                          QString::fromStdString((dir / ("slide" + extension)).string())});
    ASSERT_TRUE(encoder.waitForFinished(60000));
    ASSERT_EQ(encoder.exitCode(), 0) << encoder.readAllStandardError().toStdString();
    runTool({"create", "-o", QString::fromStdString((dir / "show.pkg").string()), "--title", "Clip test",
             "--delay", "100", QString::fromStdString((dir / "slide.jpg").string())});
}

// Without a sound device the player says so once on standard error, and a synchronised slide
// with a clip much longer than the delay changes after the delay.
TEST(QtPlayer, WithoutASoundDeviceItSaysSoAndSynchronisedSlidesGoByTheDelay) {
    const fs::path dir = freshDir("no_sound_device");
    const ClipCase clip{"twolame", "twolame", {"--quiet"}, 44100, 2};
    ASSERT_NO_FATAL_FAILURE(makeOneClipShow(dir, clip, 8.0));
    const Bytes show = readFile(DEFAULT_SHOW);
    const auto defaultSlides = slidesOf(show);
    ASSERT_GE(defaultSlides.size(), 2u);
    writeFile(dir / "second.jpg",
              Bytes(defaultSlides[1].picture.begin(), defaultSlides[1].picture.end()));
    runTool({"create", "-o", QString::fromStdString((dir / "show.pkg").string()), "--sync",
             "--delay", "0.3", QString::fromStdString((dir / "slide.jpg").string()),
             QString::fromStdString((dir / "second.jpg").string())});
    const PlayerRun run = runProgram(driver, {QString::fromStdString((dir / "show.pkg").string())},
                                     dir, "look", 6000, "center", {}, "no-such-driver");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(value(run, "changed_after_ms"), "none") << "the slide waited for a clip unheard";
    const Bytes output = readFile(dir / "output.txt");
    const std::string text(output.begin(), output.end());
    const std::string notice = "slideshow: no sound device; the show goes on without sound\n";
    const std::size_t first = text.find(notice);
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(notice, first + 1), std::string::npos) << text;
}

class QtPlayerClip : public testing::TestWithParam<ClipCase> {};

// The whole clip plays, VBR or not: the recorded sound is mpadec's output, and a clip with a
// LAME tag has exactly the length of the sound it was encoded from.
TEST_P(QtPlayerClip, PlaysExactlyTheDecodersPcm) {
    const ClipCase& clip = GetParam();
    const fs::path dir = freshDir(std::string("clip_") + clip.name);
    const double seconds = 1.0;
    ASSERT_NO_FATAL_FAILURE(makeOneClipShow(dir, clip, seconds));

    const Bytes package = readFile(dir / "show.pkg");
    const auto slides = slidesOf(package);
    ASSERT_EQ(slides.size(), 1u);
    ASSERT_FALSE(slides[0].sound.empty());
    int channels = 0;
    const Bytes decoded = decodedPcm(slides[0].sound, channels);
    ASSERT_EQ(channels, clip.channels);
    const std::string extension = std::string(clip.encoder) == "lame" ? ".mp3" : ".mp2";
    const Bytes expected = mpadecPcm(dir / ("slide" + extension));
    EXPECT_TRUE(decoded == expected) << "the player's decoding chain and mpadec differ";
    const std::size_t sourceBytes =
        static_cast<std::size_t>(clip.sampleRate * seconds) * 2 * static_cast<std::size_t>(channels);
    if (clip.gapless) {
        EXPECT_EQ(expected.size(), sourceBytes);
    } else {
        EXPECT_GT(expected.size(), sourceBytes);
    }

    const PlayerRun run = runProgram(driver, {QString::fromStdString((dir / "show.pkg").string())}, dir, "listen", 4000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(value(run, "caption"), "A slide with sound");
    // Every sixth tick the icon takes the other frame; the first switch keeps the class icon.
    const int iconChanges = std::atoi(value(run, "icon_changes").c_str());
    EXPECT_GE(iconChanges, 2);
    EXPECT_LE(iconChanges, std::atoi(value(run, "listened_ms").c_str()) / 600);
    const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels);
    const Bytes played = trimSilence(readFile(dir / "sound.raw"), frameBytes);
    const Bytes wanted = trimSilence(expected, frameBytes);
    EXPECT_EQ(played.size(), wanted.size());
    EXPECT_TRUE(played == wanted) << "the recorded sound differs from mpadec's PCM";
}

INSTANTIATE_TEST_SUITE_P(
    Clips, QtPlayerClip,
    testing::Values(
        ClipCase{"mp3_stereo_44100", "lame", {"--quiet", "-b", "128"}, 44100, 2, true},
        ClipCase{"mp3_vbr0", "lame", {"--quiet", "-V", "0"}, 44100, 2, true},
        ClipCase{"mp3_vbr9", "lame", {"--quiet", "-V", "9", "--resample", "44.1"}, 44100, 2, true},
        ClipCase{"mp3_abr_mono", "lame", {"--quiet", "--abr", "64", "-m", "m"}, 22050, 1, true},
        ClipCase{"mp2_mono_22050", "twolame", {"--quiet", "-b", "64"}, 22050, 1},
        ClipCase{"mp2_vbr", "twolame", {"--quiet", "-V", "5"}, 44100, 2}),
    [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

// A folder plays as create would take it: natural order, a bad picture passed over, the
// caption and clip beside a picture, the folder's name as the title.
TEST(QtPlayer, PlaysAFolderOfPictures) {
    const fs::path dir = freshDir("folder");
    const ClipCase clip{"folder", "lame", {"--quiet", "-b", "128"}, 44100, 2, true};
    ASSERT_NO_FATAL_FAILURE(makeOneClipShow(dir, clip, 1.0));
    const fs::path folder = dir / "Ferien \xC3\x84gypten";
    fs::create_directories(folder / "sub");
    fs::copy_file(dir / "slide.jpg", folder / "IMG_2.jpg");
    fs::copy_file(dir / "slide.jpg", folder / "img_10.JPG");
    fs::copy_file(dir / "slide.mp3", folder / "IMG_2.mp3");
    std::ofstream(folder / "IMG_2.txt") << "Pyramiden\n";
    std::ofstream(folder / "bad.jpg") << "not a picture";
    writeFile(folder / "sub" / "IMG_1.jpg", readFile(dir / "slide.jpg"));

    const PlayerRun run = runProgram(driver, {QString::fromStdString(folder.string())}, dir,
                                     "listen", 500);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(value(run, "title"), "Ferien \xC3\x84gypten");
    EXPECT_EQ(value(run, "caption"), "Pyramiden");
    const Bytes played = trimSilence(readFile(dir / "sound.raw"), 4);
    EXPECT_TRUE(played == trimSilence(mpadecPcm(folder / "IMG_2.mp3"), 4))
        << "the clip beside the first picture did not play";
}

TEST(QtPlayer, EndsOnATerminateSignalWhileAClipPlays) {
    // Once the sound device is open, the program must still end when it is told to.
    const fs::path dir = freshDir("terminate");
    ASSERT_NO_FATAL_FAILURE(
        makeOneClipShow(dir, {"mp2_mono_22050", "twolame", {"--quiet", "-b", "64"}, 22050, 1}, 5.0));

    QProcess process;
    process.setProcessEnvironment(offscreenEnvironment(dir));
    process.setStandardOutputFile(QString::fromStdString((dir / "output.txt").string()));
    process.setStandardErrorFile(QString::fromStdString((dir / "output.txt").string()), QIODevice::Append);
    process.start(QString::fromStdString(player), {QString::fromStdString((dir / "show.pkg").string())});
    ASSERT_TRUE(process.waitForStarted(10000));
    // The clip is playing once the disk driver has written something.
    const fs::path sound = dir / "sound.raw";
    for (int i = 0; i < 300 && !(fs::exists(sound) && fs::file_size(sound) > 0); ++i) {
        process.waitForFinished(100);
    }
    ASSERT_TRUE(fs::exists(sound) && fs::file_size(sound) > 0) << "the clip never started";
    process.terminate();
    const bool ended = process.waitForFinished(15000);
    if (!ended) process.kill();
    process.waitForFinished();
    EXPECT_TRUE(ended) << "the player went on after the terminate signal";
}

TEST(QtPlayer, AStartThatFailsEndsWithStatusOneAndSaysWhy) {
    const fs::path dir = freshDir("refused");
    Bytes show = readFile(DEFAULT_SHOW);
    show.push_back(0);  // one byte more than the size word says
    writeFile(dir / "longer.pkg", show);
    show.resize(show.size() - 2);
    writeFile(dir / "shorter.pkg", show);
    const Bytes original = readFile(DEFAULT_SHOW);
    const auto picture = slidesOf(original).at(0).picture;
    writeFile(dir / "picture.jpg", Bytes(picture.begin(), picture.end()));
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    writeFile(dir / "big.bin", Bytes{});
    std::filesystem::resize_file(dir / "big.bin", std::uint64_t{3} << 30);
    // The default show's header at the front of 3 GiB: a package with bytes added.
    writeFile(dir / "big.pkg", original);
    std::filesystem::resize_file(dir / "big.pkg", std::uint64_t{3} << 30);
    fs::create_directories(dir / "empty");
    const std::string quoted = "\"" + std::string(DEFAULT_SHOW) + "\"";  // quotes are part of the path
    struct Case {
        std::string argument;
        std::string message;
    };
    const std::vector<Case> cases{
        {(dir / "longer.pkg").string(), (dir / "longer.pkg").string() + " is a damaged show package: "},
        {(dir / "shorter.pkg").string(), (dir / "shorter.pkg").string() + " is a damaged show package: "},
        {(dir / "picture.jpg").string(), (dir / "picture.jpg").string() + " is not a show package\n"},
        {quoted, "cannot open " + quoted + ": no such file\n"},
        {(dir / "missing.pkg").string(), "cannot open " + (dir / "missing.pkg").string() + ": no such file\n"},
        // Refused before anything is read: a FIFO without a writer, a device.
        {(dir / "fifo").string(),
         "cannot open " + (dir / "fifo").string() + ": not a regular file"},
        {"/dev/zero", "cannot open /dev/zero: not a regular file"},
        // 3 GiB that are no package: refused by its size word, not read whole.
        {(dir / "big.bin").string(), (dir / "big.bin").string() + " is not a show package\n"},
        {(dir / "big.pkg").string(), (dir / "big.pkg").string() +
                                         " is a damaged show package: it holds 3221225472 bytes"},
        {(dir / "empty").string(),
         (dir / "empty").string() + ": the folder holds no .jpg or .jpeg pictures\n"},
    };
    int index = 0;
    for (const Case& c : cases) {
        const fs::path caseDir = freshDir("refused/" + std::to_string(index++));
        for (const std::string& program : {player, driver}) {
            const PlayerRun run = runProgram(program, {QString::fromStdString(c.argument)}, caseDir);
            ASSERT_TRUE(run.finished) << c.argument;
            EXPECT_EQ(run.exitCode, 1) << program << " " << c.argument;
            EXPECT_EQ(run.report.count("started"), 0u) << "a window came up for " << c.argument;
            const Bytes output = readFile(caseDir / "output.txt");
            const std::string text(output.begin(), output.end());
            EXPECT_NE(text.find("slideshow: " + c.message), std::string::npos)
                << program << " " << c.argument << ": " << text;
        }
    }
}

TEST(QtPlayer, HelpAndVersionAnswerWithoutAWindow) {
    const fs::path dir = freshDir("help");
    for (const char* option : {"--help", "--version"}) {
        const PlayerRun run = runProgram(player, {option}, dir);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << option;
        const Bytes output = readFile(dir / "output.txt");
        const std::string text(output.begin(), output.end());
        const std::string expected = std::string(option) == "--help"
                                         ? "Usage: slideshow [PACKAGE | FOLDER]\n"
                                         : "slideshow ";
        EXPECT_EQ(text.substr(0, expected.size()), expected) << option;
    }
}

TEST(QtPlayer, AnEmbeddedShowPlaysWithoutAnArgument) {
    const fs::path dir = freshDir("embedded");
    const Bytes show = readFile(DEFAULT_SHOW);
    const auto slides = slidesOf(show);
    ASSERT_FALSE(slides.empty());
    writeFile(dir / "one.jpg", Bytes(slides[0].picture.begin(), slides[0].picture.end()));
    const std::string package = (dir / "own.pkg").string();
    runTool({"create", "-o", QString::fromStdString(package), "--title", "Carried show", "--size", "640x480",
             QString::fromStdString((dir / "one.jpg").string())});
    const std::string carrying = (dir / "carrying-player").string();
    runTool({"embed", "-o", QString::fromStdString(carrying), "--player", QString::fromStdString(driver),
             QString::fromStdString(package)});

    const PlayerRun alone = runProgram(carrying, {}, freshDir("embedded/alone"));
    ASSERT_TRUE(alone.finished);
    EXPECT_EQ(alone.exitCode, 0);
    EXPECT_EQ(value(alone, "title"), "Carried show");
    EXPECT_EQ(value(alone, "client"), "640x498");

    const PlayerRun given = runProgram(carrying, {DEFAULT_SHOW}, freshDir("embedded/given"));
    ASSERT_TRUE(given.finished);
    EXPECT_EQ(given.exitCode, 0);
    EXPECT_EQ(value(given, "title"), std::string(ShowPackage::accept(show)->header().title()));

    // Without --player the copy is made of the bare player built beside the tool, which on its
    // own carries no show: it says so and ends at once with status 1.
    const PlayerRun bare = runProgram(barePlayer, {}, freshDir("embedded/bare"));
    ASSERT_TRUE(bare.finished);
    EXPECT_EQ(bare.exitCode, 1);
    const std::string fromDefault = (dir / "default-player").string();
    runTool({"embed", "-o", QString::fromStdString(fromDefault), QString::fromStdString(package)});
    const Bytes made = readFile(fromDefault);
    const Bytes original = readFile(barePlayer);
    ASSERT_GT(made.size(), original.size());
    EXPECT_TRUE(std::equal(original.begin(), original.end(), made.begin()));
    EXPECT_EQ(fs::status(fromDefault).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
}

}  // namespace
}  // namespace slideshow
