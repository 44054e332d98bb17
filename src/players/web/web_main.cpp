// The web player: waits for the package the page carries or the user chooses, then plays it
// as the desktop players play the package they carry. The player says why it refuses a
// package; a page that asks for packages then lets the user choose another.

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/slide_show_app.h"
#include "backends/web/web_js.h"
#include "backends/web/web_platform.h"

namespace {

// The folder the chosen files are played as; its name is the show's title.
constexpr const char* chosenFilesFolder = "SlideShow";

}  // namespace

int main() {
    using namespace slideshow;
    for (;;) {
        const int size = slideshow_js_wait_package();
        if (size < 0) return 0;
        // A file too big for the page's memory is refused like any other unplayable one.
        const auto length = static_cast<std::size_t>(size);
        std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[length + 1]);
        slideshow_js_take_package(bytes.get());
        std::string name(256, '\0');
        name.resize(static_cast<std::size_t>(slideshow_js_package_name(name.data(), 256)));
        // Pictures with their captions and clips play as a folder of them would.
        const int files = slideshow_js_file_count();
        if (bytes) {
            WebPlatform platform({bytes.get(), length}, name);
            std::string folder;
            if (files > 0) {
                folder = chosenFilesFolder;
                std::vector<std::string> names;
                for (int i = 0; i < files; ++i) {
                    std::string fileName(1024, '\0');
                    fileName.resize(
                        static_cast<std::size_t>(slideshow_js_file_name(i, fileName.data(), 1024)));
                    names.push_back(std::move(fileName));
                }
                platform.playFiles(folder, std::move(names));
            }
            SlideShowApp app(platform);
            if (app.initInstance(folder) != 0) return platform.runMessageLoop();
        }
        slideshow_js_package_refused();
    }
}
