#pragma once
// A text as the page gets it: UTF-8, made by the text rule every backend shows texts by, so
// that the page only lays it out.

#include <string>
#include <string_view>

#include "text/display_text.h"

namespace slideshow {

class PageText {
public:
    explicit PageText(std::string_view bytes) : utf8_(displayTextUtf8(bytes)) {}
    const char* data() const { return utf8_.data(); }
    int length() const { return static_cast<int>(utf8_.size()); }

private:
    std::string utf8_;
};

}  // namespace slideshow
