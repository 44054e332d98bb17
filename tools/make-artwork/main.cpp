// make-artwork INPUT.xpm OUTPUT.bmp|OUTPUT.ico: converts one artwork source into the Windows
// file the resource script and the desktop player load.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "indexed_image.h"
#include "windows_bitmap_files.h"

int main(int argc, char** argv) {
    using namespace slideshow;
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-artwork INPUT.xpm OUTPUT.bmp|OUTPUT.ico\n");
        return 2;
    }
    const std::string input = argv[1], output = argv[2];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make-artwork: cannot read %s\n", input.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The temporary string lives until this statement ends, which is enough because XpmResult owns
    // its pixels and its message.
    XpmResult parsed = readXpm(text.str());
    if (!parsed.image) {
        std::fprintf(stderr, "make-artwork: %s: %s\n", input.c_str(), parsed.error.c_str());
        return 1;
    }

    // Only a lower-case ".ico" ending with something before it selects an icon; every other name
    // is written as a BMP.
    const bool icon = output.size() > 4 && output.compare(output.size() - 4, 4, ".ico") == 0;
    if (!icon) {
        // encodeBmp would turn transparent pixels into colour 0 without a word, so they are
        // refused here, before the output file is opened and truncated.
        for (std::uint8_t p : parsed.image->pixels) {
            if (p == transparentIndex) {
                std::fprintf(stderr, "make-artwork: %s: a bitmap cannot be transparent\n", input.c_str());
                return 1;
            }
        }
    }
    const auto bytes = icon ? encodeIco(*parsed.image) : encodeBmp(*parsed.image);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open is caught here too, because writing to a stream that is already in a failed
    // state does nothing.
    if (!out) {
        std::fprintf(stderr, "make-artwork: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
