// screen-probe: times what a program paints, by watching one pixel of the X screen.
//
//   screen-probe paint X Y RRGGBB -- PROGRAM ARGS...
//     starts the program and prints the milliseconds until the pixel (X, Y) shows the colour
//     (within 40 in each component), then ends the program.
//   screen-probe changes X Y COUNT PAUSE_MS -- PROGRAM ARGS...
//     starts the program, waits for red at (X, Y), then COUNT times: waits PAUSE_MS, presses
//     the Right key and prints the milliseconds until the pixel shows the next colour of red,
//     green, blue (the middle squares of pack-bench-photos --marked). Ends with the median and
//     the largest of them and the program's resident memory (VmRSS and VmHWM), then ends it.
//   screen-probe ticks X Y COUNT PERIOD_MS -- PROGRAM ARGS...
//     starts a program whose show changes slides by itself every PERIOD_MS, waits for red,
//     then for COUNT changes, each to the next of the three colours, and prints how much
//     later than PERIOD_MS x k after the first slide the k-th one showed: the time from the
//     tick to the painted slide, less the first slide's (which is painted right after the
//     timer starts).
//
// The pixel is read with XGetImage every 0.2 ms, so a figure is late by at most that much
// plus one round trip to the X server.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

unsigned long pixelAt(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

bool near(unsigned long pixel, unsigned long colour) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int(pixel >> shift & 0xFF), b = int(colour >> shift & 0xFF);
        if (std::abs(a - b) > 40) return false;
    }
    return true;
}

// Waits for the colour at (x, y); false after 20 s or when the program has ended.
bool waitFor(Display* display, int x, int y, unsigned long colour, pid_t child) {
    const Clock::time_point start = Clock::now();
    while (!near(pixelAt(display, x, y), colour)) {
        if (millisecondsSince(start) > 20000) return false;
        if (waitpid(child, nullptr, WNOHANG) == child) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

pid_t startProgram(char** argv) {
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    return child;
}

// SIGTERM, and SIGKILL for a program that has not ended a second later.
void endProgram(pid_t child) {
    kill(child, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// Starts the program and waits for its first slide's colour at (x, y); 0 (the program
// ended) when it never shows.
pid_t startShowing(char** argv, Display* display, int x, int y, unsigned long colour) {
    const pid_t child = startProgram(argv);
    if (waitFor(display, x, y, colour, child)) return child;
    std::fprintf(stderr, "screen-probe: the first slide never showed\n");
    endProgram(child);
    return 0;
}

std::string memoryOf(pid_t child) {
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    std::string line, out;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0 || line.rfind("VmHWM:", 0) == 0) {
            out += line.substr(0, 6) + " " + std::to_string(std::atol(line.c_str() + 6) / 1024) +
                   " MB ";
        }
    }
    return out;
}

int usage() {
    std::fprintf(stderr,
                 "usage: screen-probe paint X Y RRGGBB -- PROGRAM ARGS...\n"
                 "       screen-probe changes X Y COUNT PAUSE_MS -- PROGRAM ARGS...\n"
                 "       screen-probe ticks X Y COUNT PERIOD_MS -- PROGRAM ARGS...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int dash = 1;
    while (dash < argc && std::strcmp(argv[dash], "--") != 0) ++dash;
    if (argc < 5 || dash + 1 >= argc) return usage();
    const std::string mode = argv[1];
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "screen-probe: no X display\n");
        return 1;
    }
    // Key presses go to the window under the pointer when no window manager runs.
    XTestFakeMotionEvent(display, -1, x, y, 0);
    XFlush(display);

    if (mode == "paint" && dash == 5) {
        const unsigned long colour = std::strtoul(argv[4], nullptr, 16);
        const Clock::time_point start = Clock::now();
        const pid_t child = startProgram(argv + dash + 1);
        const bool seen = waitFor(display, x, y, colour, child);
        const double ms = millisecondsSince(start);
        endProgram(child);
        if (!seen) {
            std::fprintf(stderr, "screen-probe: the colour never showed\n");
            return 1;
        }
        std::printf("%.1f\n", ms);
        return 0;
    }
    if (mode == "changes" && dash == 6) {
        const int count = std::atoi(argv[4]), pause = std::atoi(argv[5]);
        const unsigned long colours[] = {0xFF0000, 0x00FF00, 0x0000FF};
        const pid_t child = startShowing(argv + dash + 1, display, x, y, colours[0]);
        if (child <= 0) return 1;
        const KeyCode right = XKeysymToKeycode(display, XK_Right);
        std::vector<double> latencies;
        for (int k = 1; k <= count; ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
            const Clock::time_point pressed = Clock::now();
            XTestFakeKeyEvent(display, right, True, 0);
            XTestFakeKeyEvent(display, right, False, 0);
            XFlush(display);
            if (!waitFor(display, x, y, colours[k % 3], child)) {
                std::fprintf(stderr, "screen-probe: change %d never showed\n", k);
                endProgram(child);
                return 1;
            }
            latencies.push_back(millisecondsSince(pressed));
        }
        std::vector<double> sorted = latencies;
        std::sort(sorted.begin(), sorted.end());
        std::printf("changes %d: median %.1f ms, largest %.1f ms; %s\n", count,
                    sorted[sorted.size() / 2], sorted.back(), memoryOf(child).c_str());
        endProgram(child);
        return 0;
    }
    if (mode == "ticks" && dash == 6) {
        const int count = std::atoi(argv[4]), period = std::atoi(argv[5]);
        const unsigned long colours[] = {0xFF0000, 0x00FF00, 0x0000FF};
        const pid_t child = startShowing(argv + dash + 1, display, x, y, colours[0]);
        if (child <= 0) return 1;
        const Clock::time_point first = Clock::now();
        std::vector<double> lateness;
        for (int k = 1; k <= count; ++k) {
            if (!waitFor(display, x, y, colours[k % 3], child)) {
                std::fprintf(stderr, "screen-probe: change %d never showed\n", k);
                endProgram(child);
                return 1;
            }
            lateness.push_back(millisecondsSince(first) - double(period) * k);
        }
        std::vector<double> sorted = lateness;
        std::sort(sorted.begin(), sorted.end());
        // Negative when a change is painted sooner after its tick than the first slide was
        // after the timer's start.
        std::printf("ticks %d: painted after the tick, less the first slide's delay: median "
                    "%.1f ms, at most %.1f ms\n",
                    count, sorted[sorted.size() / 2], sorted.back());
        endProgram(child);
        return 0;
    }
    return usage();
}
