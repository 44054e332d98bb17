#pragma once
// What list and check say about a package's settings block.

#include <string>
#include <vector>

#include "show/show_package.h"
#include "show/show_settings_block.h"

namespace slideshow {

// The lines list prints: the block's state, then the settings the show starts with.
std::vector<std::string> settingsLines(const SettingsBlockRead& read);

// A slide's own time for list ("" when it keeps the show's delay).
std::string slideTimeText(const SettingsBlockRead& read, std::size_t row);

}  // namespace slideshow
