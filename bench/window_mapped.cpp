// Watches the X display for the first top-level window that is mapped, for bench/measure's
// start-up figures of programs that print nothing when their window shows (the peers).
//
//     window_mapped [--timeout S]
//
// Connects to $DISPLAY, asks to hear of windows mapped on the root, prints "ready" and then, at
// the first window mapped on the root that is not a pop-up (override-redirect), "mapped T" with T
// the time of CLOCK_MONOTONIC in seconds (Python's time.monotonic()), and ends. Without a window
// within the time-out (default 30 s) it prints "none" and ends with 1; without a display, 2.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <poll.h>

namespace {

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    double timeout = 30;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--timeout") && i + 1 < argc) {
            timeout = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: window_mapped [--timeout S]\n");
            return 2;
        }
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_mapped: no display\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    const double end = Now() + timeout;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    while (Now() < end) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root &&
                !event.xmap.override_redirect) {
                std::printf("mapped %.6f\n", Now());
                std::fflush(stdout);
                XCloseDisplay(display);
                return 0;
            }
        }
        poll(&fd, 1, 10);
    }
    std::printf("none\n");
    XCloseDisplay(display);
    return 1;
}
