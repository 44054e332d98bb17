#pragma once
// The fixture of the slideshow-pack tests: a private folder for each test, and the tool run
// as a user runs it, with its exit status and what it printed.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "picture/jpeg_encoder.h"
#include "package_fixtures.h"
#include "show/show_package.h"
#include "support/test_files.h"

namespace slideshow::testing {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string out, err;
};

using test::readFile;
using test::readText;
using test::writeFile;
using test::writeText;

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

inline std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

inline std::vector<std::uint8_t> greyJpeg(int width, int height, int shade) {
    return encodeJpeg({.width = width, .height = height, .kind = JpegKind::Grey, .quality = 80},
                      [=](int x, int y, std::uint8_t* samples) {
                          samples[0] = static_cast<std::uint8_t>((shade + y * width + x) & 0xFF);
                      });
}

inline std::vector<std::uint8_t> vector(const char* name) {
    return readFile(fs::path(SLIDESHOW_VECTORS_DIR) / name);
}

class PackTool : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "pack-tool-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    static std::string commandLine(const std::vector<std::string>& arguments) {
        std::string command = shellQuoted(SLIDESHOW_PACK_PATH);
        for (const std::string& argument : arguments) {
            command += " " + shellQuoted(argument);
        }
        return command;
    }

    RunResult run(const std::vector<std::string>& arguments) {
        return runShell(commandLine(arguments));
    }

    // Runs a shell command line, its output kept apart.
    RunResult runShell(std::string command) {
        const fs::path out = root_ / ".stdout", err = root_ / ".stderr";
        command += " >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string());
        const int raw = std::system(command.c_str());
        RunResult result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = readText(out);
        result.err = readText(err);
        fs::remove(out);
        fs::remove(err);
        return result;
    }

    // A folder of three pictures: b.jpg with a caption and a Layer I clip, a.jpg plain,
    // c.jpeg with a Layer III clip.
    fs::path makePictureFolder() {
        const fs::path folder = root_ / "pictures";
        fs::create_directory(folder);
        writeFile(folder / "b.jpg", greyJpeg(16, 8, 10));
        writeText(folder / "b.txt", "Harbour at dawn\n");
        writeFile(folder / "b.mp1", vector("l1-fl4.bit"));
        writeFile(folder / "a.jpg", greyJpeg(8, 8, 50));
        writeFile(folder / "c.jpeg", greyJpeg(8, 16, 90));
        writeFile(folder / "c.mp3", vector("l3-hecommon.bit"));
        writeText(folder / "notes.md", "not a picture");
        return folder;
    }

    // The names of a package's slides in row order; empty when it is not a package.
    static std::vector<std::string> slideNames(const fs::path& package) {
        const auto bytes = readFile(package);
        const auto accepted = ShowPackage::accept(bytes);
        std::vector<std::string> names;
        if (!accepted) return names;
        for (const SlideRecord& slide : accepted->slides()) names.emplace_back(slide.name);
        return names;
    }

    fs::path root_;
};

}  // namespace slideshow::testing
