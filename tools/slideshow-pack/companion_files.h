#pragma once
// The files beside a picture NAME.jpg that belong to it: NAME.txt, its caption, and NAME.mp3,
// NAME.mp2 or NAME.mp1, its clip. The extension matches in any case (NAME.TXT, NAME.Mp3); the
// name itself must match exactly.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace slideshow {

struct Companions {
    std::vector<std::filesystem::path> captions;  // more than one is an error of the caller's
    std::vector<std::filesystem::path> clips;
};

class CompanionFinder {
public:
    Companions find(const std::filesystem::path& picture);

private:
    // Each folder is listed once, however many pictures it holds.
    const std::vector<std::string>& listing(const std::filesystem::path& folder);

    std::map<std::filesystem::path, std::vector<std::string>> listings_;
};

}  // namespace slideshow
