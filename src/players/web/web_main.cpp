// The web player: waits for the package the page carries or the user chooses, then plays it
// as the desktop players play the package they carry. The player says why it refuses a
// package; a page that asks for packages then lets the user choose another.

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "app/slide_show_app.h"
#include "backends/web/web_js.h"
#include "backends/web/web_platform.h"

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
        if (bytes) {
            WebPlatform platform({bytes.get(), length}, name);
            SlideShowApp app(platform);
            if (app.initInstance({}) != 0) return platform.runMessageLoop();
        }
        slideshow_js_package_refused();
    }
}
