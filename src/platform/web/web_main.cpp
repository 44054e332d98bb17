// The web player: waits for the package the page carries or the user chooses, then plays it
// as the desktop players do. A refused package is reported on the page, which (when it asks
// for packages) lets the user choose another.

#include <cstdint>
#include <memory>

#include "app/slide_show_app.h"
#include "platform/web/web_js.h"
#include "platform/web/web_platform.h"

int main() {
    using namespace slideshow;
    for (;;) {
        const int size = slideshow_js_wait_package();
        if (size < 0) return 0;
        auto bytes = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size) + 1);
        slideshow_js_take_package(bytes.get());
        {
            WebPlatform platform({bytes.get(), static_cast<std::size_t>(size)});
            SlideShowApp app(platform);
            if (app.initInstance({}) != 0) return platform.runMessageLoop();
        }
        slideshow_js_package_refused();
    }
}
