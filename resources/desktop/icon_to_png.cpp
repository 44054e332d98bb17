// Converts the window icon's XPM artwork into the PNG icon the desktop entry names.
// Usage: icon-to-png INPUT.xpm OUTPUT.png
// Exit status 0 on success, 1 when the input can't be read or the output written, 2 for usage.

#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: icon-to-png INPUT.xpm OUTPUT.png\n", stderr);
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]), "XPM");
    if (image.isNull()) {
        std::fprintf(stderr, "icon-to-png: cannot read %s\n", argv[1]);
        return 1;
    }
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "icon-to-png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
