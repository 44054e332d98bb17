#pragma once
// Chooses the package the program plays: the file named by the command-line text, or the
// bytes embedded in the program when the text is empty; then applies the acceptance rule.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "show/show_package.h"

namespace slideshow {

struct SelectedPackage {
    std::unique_ptr<std::uint8_t[]> fileBytes;  // owns the bytes read from a file; else empty
    ShowPackage package;                        // over fileBytes or the embedded bytes
};

// The whole text is the path: no quotes are removed and nothing is split. The file is read
// whole with one read; a file that can't be opened, sized or read in full is refused, and so
// is a package that fails acceptance.
std::optional<SelectedPackage> selectPackage(std::string_view commandLine,
                                             std::span<const std::uint8_t> embedded);

// The command-line text of a program started with argv: its arguments joined with single
// spaces, empty when there are none.
std::string commandLineText(int argc, const char* const* argv);

}  // namespace slideshow
