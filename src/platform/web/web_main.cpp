// The web player: waits for the package the page carries or the user chooses, then plays it
// as the desktop players do. A refused package is reported on the page, which (when it asks
// for packages) lets the user choose another.

#include <cstdint>
#include <memory>
#include <new>
#include <string_view>

#include "app/slide_show_app.h"
#include "platform/web/web_js.h"
#include "platform/web/web_platform.h"

namespace {

constexpr std::string_view refusedText = "This file is not a slide show that the player can play.";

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
        if (bytes) {
            WebPlatform platform({bytes.get(), length});
            SlideShowApp app(platform);
            if (app.initInstance({}) != 0) return platform.runMessageLoop();
        }
        slideshow_js_package_refused(refusedText.data(), static_cast<int>(refusedText.size()));
    }
}
