#pragma once
// The folder extract writes into, held open for the whole command, so that every file lands
// in the folder that was named even when something renames or replaces its path meanwhile.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "folder_writer.h"

namespace slideshow {

class OutputFolder {
public:
    virtual ~OutputFolder() = default;
    // Creates name in the folder: an existing entry is left alone (exists), or with replace
    // replaced by a new file; a link in its place is never written through.
    virtual FolderWrite write(const std::string& name, std::span<const std::uint8_t> bytes,
                              bool replace) = 0;
};

// Opens the folder at path, making it first when it is missing; null with error saying why.
std::unique_ptr<OutputFolder> openOutputFolder(const std::filesystem::path& path,
                                               std::string& error);

}  // namespace slideshow
