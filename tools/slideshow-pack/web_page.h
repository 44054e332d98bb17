#pragma once
// What the web exports share: the web player they put into a page or beside it, and the
// pieces of the page's text.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace slideshow {

struct WebPlayer {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty when it was read
};

// The web player given with --web-player (given may be null): else the one installed for
// this tool (share/slideshow/slideshow-web.js beside its bin/), else the build tree's.
WebPlayer loadWebPlayer(const char* given, std::string_view command);

// The title as the player shows it (UTF-8, or else Windows-1252), escaped for HTML text and
// attributes.
std::string htmlTitle(std::string_view title);

// Code for a <script> element: a "</script" or "<!--" in it would end or change the element,
// so their "<" is written as the JavaScript escape "\x3C".
std::string scriptSafe(std::string_view code);

// The page's opening up to <body>: the title and a content policy whose script and connect
// sources are scriptSources and connectSources.
std::string pageHead(std::string_view title, std::string_view scriptSources,
                     std::string_view connectSources);

}  // namespace slideshow
