#include "progress_line.h"

#include <cstdio>

#include "file_layer.h"
#include "package_file.h"

namespace slideshow {

namespace {

// Room for the count on an 80-column terminal.
constexpr std::size_t maxShownName = 60;

}  // namespace

ProgressLine::ProgressLine(bool enabled) : drawing_(enabled && standardErrorIsConsole()) {}

ProgressLine::~ProgressLine() { clear(); }

void ProgressLine::step(std::size_t done, std::size_t total, const std::string& name) {
    if (!drawing_) return;
    const std::lock_guard lock(mutex_);
    std::string shown = printable(name);  // a file name can hold terminal control bytes
    if (shown.size() > maxShownName) shown = "..." + shown.substr(shown.size() - maxShownName + 3);
    // Carriage return, the text, then erase whatever an earlier, longer line left.
    std::fprintf(stderr, "\r[%zu/%zu] %s\x1b[K", done, total, shown.c_str());
    std::fflush(stderr);
    drawn_ = true;
}

void ProgressLine::message(const std::string& text) {
    const std::lock_guard lock(mutex_);
    clearLocked();
    std::fprintf(stderr, "slideshow-pack: %s\n", text.c_str());
}

void ProgressLine::clear() {
    const std::lock_guard lock(mutex_);
    clearLocked();
}

void ProgressLine::clearLocked() {
    if (!drawn_) return;
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
}

}  // namespace slideshow
