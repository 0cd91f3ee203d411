// cover_window X Y WIDTH HEIGHT SECONDS: shows a plain magenta window at the
// given screen rectangle for the given time and takes it away again, as any
// other program's window would cover part of the screen for a while. Prints
// "shown" once the window is on screen.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <X11/Xlib.h>

namespace {

bool number(const char* text, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    long values[5] = {};
    bool valid = argc == 6;
    for (int i = 0; valid && i < 5; ++i) {
        valid = number(argv[i + 1], values[i]);
    }
    if (!valid || values[2] <= 0 || values[3] <= 0 || values[4] < 0) {
        std::fprintf(stderr, "usage: cover_window X Y WIDTH HEIGHT SECONDS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cover_window: cannot open the X display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    XColor magenta{};
    XColor exact{};
    XAllocNamedColor(display, DefaultColormap(display, screen), "magenta", &magenta, &exact);
    // Placed where asked, with or without a window manager.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = magenta.pixel;
    const Window window = XCreateWindow(
        display, RootWindow(display, screen), static_cast<int>(values[0]),
        static_cast<int>(values[1]), static_cast<unsigned>(values[2]),
        static_cast<unsigned>(values[3]), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWOverrideRedirect | CWBackPixel, &attributes);
    XSelectInput(display, window, ExposureMask);
    XMapRaised(display, window);
    XEvent event;
    do {
        XNextEvent(display, &event);
    } while (event.type != Expose);
    XSync(display, False);
    std::printf("shown\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::duration<double>(static_cast<double>(values[4])));
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
