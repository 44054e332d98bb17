#pragma once
// The one-line progress display on standard error, and the messages printed around it. The
// line is drawn only when standard error is a terminal, so logs and pipes get no progress
// noise; messages clear it first and it is drawn again with the next step. Safe to call from
// several threads.

#include <cstddef>
#include <mutex>
#include <string>

namespace slideshow {

class ProgressLine {
public:
    // enabled: wanted by the user; the line is drawn only if standard error is a terminal too.
    explicit ProgressLine(bool enabled);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine();

    // "[done/total] name"
    void step(std::size_t done, std::size_t total, const std::string& name);
    // Prints "slideshow-pack: " and text as a line of its own.
    void message(const std::string& text);
    void clear();

private:
    void clearLocked();

    bool drawing_;
    bool drawn_ = false;
    std::mutex mutex_;
};

}  // namespace slideshow
