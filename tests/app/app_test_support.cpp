/*
 * Turns a few numbers into the pictures, clips and packages the tests feed to the application, and
 * plays those clips back as zero bytes. A clip is a four-byte tag followed by a raw
 * ClipDescription; openClip unpacks it and sets the byte count that readPcm then hands out. start
 * serialises a package and passes its bytes to startWithBytes, which stores them as the platform's
 * built-in resource before it creates the application and calls initInstance.
 */
#include "app_test_support.h"

#include <cstring>

#include "picture/jpeg_encoder.h"

namespace slideshow::testing {

namespace {

constexpr char clipMagic[4] = {'F', 'P', 'C', 'M'};

// Copied in and out of clips with memcpy, so writer and reader share this layout: five 32-bit
// fields, 20 bytes, or 24 with the tag.
struct ClipDescription {
    std::int32_t id;
    std::int32_t lengthBytes;
    std::int32_t rate;
    std::int32_t channels;
    std::int32_t deliverBytes;
};

}  // namespace

std::vector<std::uint8_t> makeJpeg(int width, int height, std::uint8_t grey) {
    return encodeJpeg({.width = width, .height = height, .kind = JpegKind::Grey, .quality = 75},
                      [grey](int, int, std::uint8_t* samples) { samples[0] = grey; });
}

std::vector<std::uint8_t> describedClip(int id, int lengthBytes, int rate, int channels,
                                        int deliverBytes) {
    const ClipDescription description{id, lengthBytes, rate, channels, deliverBytes};
    std::vector<std::uint8_t> bytes(sizeof clipMagic + sizeof description);
    std::memcpy(bytes.data(), clipMagic, sizeof clipMagic);
    std::memcpy(bytes.data() + sizeof clipMagic, &description, sizeof description);
    return bytes;
}

std::vector<std::uint8_t> secondsClip(int id, double seconds) {
    // Truncating to whole stereo frames before multiplying by 4 bytes keeps the length a multiple
    // of 4: 0.5 s gives 22,050 frames, 88,200 bytes.
    return describedClip(id, static_cast<int>(seconds * 44100) * 4);
}

std::unique_ptr<WaveFormat> DescribedPcmSource::openClip(const std::uint8_t* data,
                                                         std::int32_t size,
                                                         std::int32_t& length) {
    length = 0;
    ClipDescription description{};
    // The size is compared first, so memcmp does not read past a shorter clip.
    if (size != static_cast<std::int32_t>(sizeof clipMagic + sizeof description) ||
        std::memcmp(data, clipMagic, sizeof clipMagic) != 0) {
        opened.push_back(-1);
        return nullptr;
    }
    std::memcpy(&description, data + sizeof clipMagic, sizeof description);
    opened.push_back(description.id);
    length = description.lengthBytes;
    deliverable = description.deliverBytes < 0 ? description.lengthBytes : description.deliverBytes;
    return std::make_unique<WaveFormat>(pcmFormat(description.rate, description.channels == 2));
}

int DescribedPcmSource::readPcm(std::uint8_t* buffer, int count) {
    // Once deliverable is used up this yields 0, which WavePlayer takes as the end of the clip:
    // 88,200 bytes go out as 65,536, then 22,664, then 0.
    const int got = static_cast<int>(std::min<std::int64_t>(count, deliverable));
    std::memset(buffer, 0, static_cast<std::size_t>(got));
    deliverable -= got;
    return got;
}

PackageSlide slideWith(std::optional<std::string> caption, std::vector<std::uint8_t> sound,
                       int width, int height) {
    static int count = 0;
    PackageSlide slide;
    slide.name = "slide" + std::to_string(count++) + ".jpg";
    slide.caption = std::move(caption);
    slide.picture = makeJpeg(width, height);
    slide.sound = std::move(sound);
    return slide;
}

PackageContents contentsOf(int slideCount, int delayTicks, int synchronize) {
    PackageContents contents;
    contents.defaultWidth = 800;
    contents.defaultHeight = 600;
    contents.delayTicks = delayTicks;
    contents.synchronize = synchronize;
    contents.title = "Test show";
    for (int i = 0; i < slideCount; ++i) {
        contents.slides.push_back(slideWith("caption " + std::to_string(i)));
    }
    return contents;
}

int AppTest::start(const PackageContents& contents) {
    PackageWriteResult written = writePackage(contents);
    // An ASSERT needs a void function, so a failed write is reported here and the start still goes
    // ahead.
    EXPECT_TRUE(written.error.empty()) << written.error;
    return startWithBytes(std::move(written.bytes));
}

int AppTest::startWithBytes(std::vector<std::uint8_t> bytes, std::string_view commandLine) {
    platform.resources[builtInPackageKey] = std::move(bytes);
    // The source keeps a reference to openedClips, which the fixture declares before app and so
    // destroys after it.
    app = std::make_unique<SlideShowApp>(platform,
                                         std::make_unique<DescribedPcmSource>(openedClips));
    return app->initInstance(commandLine);
}

void AppTest::runDialog(std::function<void(fake::FakeDialog&)> script) {
    platform.dialogScript = std::move(script);
    platform.click(settingsButtonId);
}

}  // namespace slideshow::testing
