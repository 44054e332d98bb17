#pragma once
// Shared pieces of the shell, show, dialog and wave-player tests: small JPEG pictures, clips
// described by a few numbers that a stand-in PCM source plays, packages, and a started
// application on the fake platform.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/slide_show_app.h"
#include "fake/fake_platform.h"
#include "show/package_resource.h"
#include "show/package_writer.h"
#include "show/window_constants.h"
#include "support/scratch_directory.h"

namespace slideshow::testing {

// The fake platform's key for the package built into a player.
inline const std::pair<std::string, int> builtInPackageKey{std::string(packageResourceType),
                                                           packageResourceId};

using test::scratchDirectory;

// A baseline greyscale JPEG of width x height.
std::vector<std::uint8_t> makeJpeg(int width, int height, std::uint8_t grey = 128);

// A clip for DescribedPcmSource: PCM of lengthBytes at rate and channels, of which reads
// deliver deliverBytes (all when negative). Not MPEG: only the stand-in source plays it.
std::vector<std::uint8_t> describedClip(int id, int lengthBytes, int rate = 44100,
                                        int channels = 2, int deliverBytes = -1);
// The clip of seconds of stereo PCM at 44,100 Hz.
std::vector<std::uint8_t> secondsClip(int id, double seconds);

// Plays described clips; every open is logged by clip id (-1: not a described clip).
class DescribedPcmSource final : public PcmSource {
public:
    explicit DescribedPcmSource(std::vector<int>& opened) : opened(opened) {}
    std::unique_ptr<WaveFormat> openClip(const std::uint8_t* data, std::int32_t size,
                                         std::int32_t& length) override;
    int readPcm(std::uint8_t* buffer, int count) override;

private:
    std::vector<int>& opened;
    std::int64_t deliverable = 0;
};

// A slide with a 64 x 48 picture by default.
PackageSlide slideWith(std::optional<std::string> caption = std::nullopt,
                       std::vector<std::uint8_t> sound = {}, int width = 64, int height = 48);
PackageContents contentsOf(int slideCount, int delayTicks = 10, int synchronize = 1);

class AppTest : public ::testing::Test {
protected:
    // Embeds the package and starts the application; returns initInstance's result.
    int start(const PackageContents& contents);
    int startWithBytes(std::vector<std::uint8_t> bytes, std::string_view commandLine = {});

    Show& show() { return app->show(); }
    fake::FakeControl& control(int id) { return platform.controls.at(id); }
    std::string caption() { return control(captionControlId).text; }
    // Ticks of 100 ms.
    void ticks(int count) { platform.advance(100 * count); }
    // Runs the dialog with the script.
    void runDialog(std::function<void(fake::FakeDialog&)> script);

    fake::FakePlatform platform;
    std::vector<int> openedClips;
    std::unique_ptr<SlideShowApp> app;
};

}  // namespace slideshow::testing
