#pragma once
// The tool's own file layer beyond whole-file reading and writing (file_io.h): paths from
// and to the tool's UTF-8 text, file identity, modification times, the console and the
// program's own place. There is a POSIX and a Win32 implementation; the rest of the tool is
// the same on both.

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slideshow {

// A path from UTF-8 text (a command-line argument, a name from a listing). On Windows the
// narrow form of a path is the ANSI code page, which can't name every file, so every path
// the tool makes from text goes through here.
std::filesystem::path pathFromText(std::string_view utf8);
// The path as UTF-8 text, for messages and names.
std::string pathText(const std::filesystem::path& path);

// Whether the system can hold a file of this plain name (one without separators) as that
// file: Windows refuses some characters and names a device by CON, NUL and the like.
bool systemTakesName(std::string_view name);

// Which file a path names, through links: equal for two paths of one file.
struct FileIdentity {
    std::uint64_t volume = 0;  // device, or volume serial number
    std::uint64_t index = 0;   // inode, or file index
    auto operator<=>(const FileIdentity&) const = default;
};
std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path);

// The file's modification time as local "YYYY:MM:DD HH:MM:SS"; empty when unknown.
std::string localModificationTime(const std::filesystem::path& path);

// Whether standard error is a terminal or console, where a progress line can be redrawn.
bool standardErrorIsConsole();

// The program's arguments as UTF-8 (on Windows taken from the wide command line), and the
// console set up for UTF-8 output.
std::vector<std::string> programArguments(int argc, char** argv);

// The bare player that embed uses by default.
std::filesystem::path defaultBarePlayer();

// The web player installed for this tool: share/slideshow/slideshow-web.js beside its bin/
// on Linux, slideshow-web.js beside slideshow-pack.exe on Windows; empty when the program's
// own place is unknown.
std::filesystem::path installedWebPlayer();

// Marks a copied player as a program where the system says so by a file mode; returns an
// error or "".
std::string markExecutable(const std::filesystem::path& path);

}  // namespace slideshow
