#pragma once
// A package file read whole for list, check and extract.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "show/show_package.h"

namespace slideshow {

struct PackageFile {
    std::vector<std::uint8_t> bytes;
    std::optional<ShowPackage> package;  // over bytes; empty when refused
    std::string error;                   // why it couldn't be read or was refused
};

// Heap-held so that the package's view of the bytes stays valid.
std::unique_ptr<PackageFile> loadPackageFile(const std::string& path);

// Text from a package made safe for a terminal: control bytes, quotes and backslashes escaped.
std::string printable(std::string_view text);

}  // namespace slideshow
