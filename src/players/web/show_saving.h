#pragma once
// "Save show" and "Save web page" of the page's chosen files: the show made of them as create
// makes one from a folder, handed to the page as a download.

#include <string>

namespace slideshow {

class Platform;

// Makes the show of folder (the chosen files, as the platform lists them) and hands it, or
// why none was made, to the page with the messages of making it. kind: a WebSaveKind.
void saveChosenFiles(Platform& platform, const std::string& folder, int kind);

}  // namespace slideshow
