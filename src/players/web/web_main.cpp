// The web player: waits for the package the page carries or the user chooses, then plays it,
// reading it in pieces as the show needs them. The player says why it refuses a package; a
// page that asks for packages then lets the user choose another.

#include <cstdint>
#include <string>
#include <vector>

#include "app/slide_show_app.h"
#include "backends/web/web_js.h"
#include "backends/web/web_package_source.h"
#include "backends/web/web_platform.h"
#include "show_saving.h"

namespace {

// The folder the chosen files are played as; its name is the show's title.
constexpr const char* chosenFilesFolder = "SlideShow";

}  // namespace

int main() {
    using namespace slideshow;
    for (;;) {
        const double size = slideshow_js_wait_package();
        if (size < 0) return 0;
        std::string name(256, '\0');
        name.resize(static_cast<std::size_t>(slideshow_js_package_name(name.data(), 256)));
        // The source outlives the show that reads it.
        WebPackageSource source(static_cast<std::uint64_t>(size));
        WebPlatform platform;
        SlideShowApp app(platform);
        // Pictures with their captions and clips play as a folder of them would.
        const int files = slideshow_js_file_count();
        if (files > 0) {
            std::vector<std::string> names;
            for (int i = 0; i < files; ++i) {
                std::string fileName(1024, '\0');
                fileName.resize(
                    static_cast<std::size_t>(slideshow_js_file_name(i, fileName.data(), 1024)));
                names.push_back(std::move(fileName));
            }
            platform.playFiles(chosenFilesFolder, std::move(names));
            platform.onSave([&platform](int kind) {
                saveChosenFiles(platform, chosenFilesFolder, kind);
            });
            if (app.initInstance(chosenFilesFolder)) return platform.runMessageLoop();
        } else if (app.initFromSource(source, name)) {
            return platform.runMessageLoop();
        }
        slideshow_js_package_refused();
    }
}
