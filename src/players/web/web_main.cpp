// The web player: waits for the package the page carries or the user chooses, then plays it,
// reading it in pieces as the show needs them. The player says why it refuses a package; a
// page that asks for packages then lets the user choose another.

#include <cstdint>
#include <string>

#include "app/slide_show_app.h"
#include "backends/web/web_js.h"
#include "backends/web/web_package_source.h"
#include "backends/web/web_platform.h"

int main() {
    using namespace slideshow;
    for (;;) {
        const double size = slideshow_js_wait_package();
        if (size < 0) return 0;
        std::string name(256, '\0');
        name.resize(static_cast<std::size_t>(slideshow_js_package_name(name.data(), 256)));
        WebPackageSource source(static_cast<std::uint64_t>(size));
        WebPlatform platform;
        SlideShowApp app(platform);
        if (app.initFromSource(source, name)) return platform.runMessageLoop();
        slideshow_js_package_refused();
    }
}
