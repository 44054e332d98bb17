#pragma once
// The pieces of choosing the package the program plays: the path in the command line, the
// messages for a file that can't be opened, and the acceptance rule with a message that says
// why a block is refused.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_bytes.h"
#include "show/show_package.h"
#include "show/slide_source.h"

namespace slideshow {

struct SelectedPackage {
    FileBytesPtr file;    // the file or carried package the bytes are in; empty when built in
    ShowPackage package;  // over file's bytes or the built-in resource
    std::unique_ptr<SlideSource> source;  // a folder's pictures and clips; null for a package
};

// The package path of a Windows command line (the whole text, program name first): what
// follows the program's name, quoted or not, without the blanks around it and without one
// pair of double quotes around the whole, as Explorer, file associations and drag-and-drop
// pass a path.
std::string_view windowsCommandLinePath(std::string_view commandLine);

// The command-line text of a program started with argv: its arguments joined with single
// spaces, empty when there are none.
std::string commandLineText(int argc, const char* const* argv);

// "cannot open PATH: no such file" and the like.
std::string openFailureText(std::string_view path, FileOpenResult result);

// Whether a block whose size word does not match its length still has a package's header
// (a size word and entry table that fit each other, a title that ends): a package cut short
// or added to, not some other file. bytes holds at least the header's 108 bytes, or it is not.
bool looksLikePackage(std::span<const std::uint8_t> bytes);

// The package in bytes, or none with failure saying why, naming the block by name: "NAME is
// not a show package" when it does not look like one, "NAME is a damaged show package: ..."
// when its header is there but its size word does not match its length. fileSize: the
// length of the file when bytes hold only its head (see FileBytes::fileSize).
std::optional<ShowPackage> acceptNamedPackage(std::span<const std::uint8_t> bytes,
                                              std::string_view name, std::string& failure,
                                              std::optional<std::uint64_t> fileSize = {});

}  // namespace slideshow
