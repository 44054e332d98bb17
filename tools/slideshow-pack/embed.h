#pragma once

namespace slideshow {

// `slideshow-pack embed -o OUT [--player PLAYER] PACKAGE`; argv[0] is "embed".
int runEmbed(int argc, char** argv);

}  // namespace slideshow
