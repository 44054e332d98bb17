/*
 * Finds and reads the web player, and builds the pieces of an HTML page around it. Text is made
 * fit for the place it goes to: htmlTitle escapes for markup, scriptSafe for a script element, and
 * pageHead uses the former for its title.
 */
#include "web_page.h"

#include "file_io.h"
#include "file_layer.h"
#include "text/display_text.h"

#ifndef SLIDESHOW_WEB_PLAYER
// Used when the build defines no path of its own; being relative, it is looked up from the working
// directory.
#define SLIDESHOW_WEB_PLAYER "slideshow-web.js"
#endif

namespace slideshow {

namespace fs = std::filesystem;

WebPlayer loadWebPlayer(const char* given, std::string_view command) {
    WebPlayer player;
    std::error_code code;
    if (given) {
        player.path = pathFromText(given);
    } else {
        const fs::path installed = installedWebPlayer();
        // The error_code form keeps a failing lookup from throwing; it counts as not installed.
        player.path = !installed.empty() && fs::is_regular_file(installed, code)
                          ? installed
                          : pathFromText(SLIDESHOW_WEB_PLAYER);
    }
    FileRead read = readFile(player.path);
    if (!read.error.empty()) {
        player.error = given ? read.error
                             : read.error + " (no web player is installed for " +
                                   std::string(command) +
                                   "; run build-web.sh or give --web-player FILE)";
    } else if (read.bytes.empty()) {
        // An empty file reads without an error, so it has to be caught separately.
        player.error = pathText(player.path) + ": the web player is empty";
    }
    player.bytes = std::move(read.bytes);
    return player;
}

// Converts to UTF-8 first, then escapes byte by byte. That can't split a character, since the
// bytes of multi-byte ones are all 0x80 or above.
std::string htmlTitle(std::string_view title) {
    const std::string utf8 = displayTextUtf8(title);
    std::string escaped;
    for (const char c : utf8) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default:
            // Control characters have no place in a title.
            escaped += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
        }
    }
    return escaped;
}

std::string scriptSafe(std::string_view code) {
    std::string out;
    out.reserve(code.size());
    for (std::size_t i = 0; i < code.size(); ++i) {
        // Only "</" and "<!" are changed, so "a < b" stays as it is, while "</script" becomes
        // "\x3C/script", which a JavaScript string reads as the same text. A '<' at the very end
        // is copied unchanged.
        if (code[i] == '<' && i + 1 < code.size() && (code[i + 1] == '/' || code[i + 1] == '!')) {
            out += "\\x3C";
        } else {
            out += code[i];
        }
    }
    return out;
}

// Only the title is escaped. The two source lists go into a double-quoted attribute as they are,
// so they must hold no double quote, and a semicolon would start a new policy directive.
std::string pageHead(std::string_view title, std::string_view scriptSources,
                     std::string_view connectSources) {
    std::string head =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "script-src ";
    head += scriptSources;
    head += "; style-src 'unsafe-inline'; img-src data: blob:; media-src data: blob:; "
            "connect-src ";
    head += connectSources;
    head += "\">\n<title>";
    head += htmlTitle(title);
    head += "</title>\n</head>\n<body>\n";
    return head;
}

}  // namespace slideshow
