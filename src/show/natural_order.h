#pragma once
// The order people expect of file names: runs of digits compare by their number (IMG_2 before
// IMG_10) and letters compare without regard to case.

#include <string_view>

namespace slideshow {

// A strict weak order; names that differ only in case or leading zeros are ordered by their
// bytes, so the order is total and the same on every run.
bool naturalLess(std::string_view a, std::string_view b);

}  // namespace slideshow
