// window_pictures WINDOW-ID [X Y WIDTH HEIGHT]: reads the window's pixels (or
// those of the box of it given) again and again until the window goes away,
// and prints the time (seconds since the epoch, as `date +%s.%N` gives it)
// of each reading that differs from the one before it, the first reading
// too. A reading takes a millisecond or two, where a
// screenshot program takes a tenth of a second or more on a loaded machine:
// frames a sixtieth of a second apart are seen one by one, with a rest of a
// few milliseconds between readings.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A window that goes away, or is unmapped, fails the reading with an X
// error: the end of the watch, not of the program.
bool xErrorSeen = false;

int noteXError(Display*, XErrorEvent*) {
    xErrorSeen = true;
    return 0;
}

bool number(const char* text, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 0);
    return end != text && *end == '\0' && value >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    long values[5] = {};
    bool valid = argc == 2 || argc == 6;
    for (int i = 0; valid && i + 1 < argc; ++i) {
        valid = number(argv[i + 1], values[i]);
    }
    if (!valid) {
        std::fprintf(stderr, "usage: window_pictures WINDOW-ID [X Y WIDTH HEIGHT]\n");
        return 2;
    }
    const auto window = static_cast<Window>(values[0]);
    const bool boxGiven = argc == 6;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window_pictures: cannot open the X display\n");
        return 1;
    }
    XSetErrorHandler(noteXError);
    std::vector<char> last;
    std::vector<char> now;
    for (;;) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes) == 0 || xErrorSeen) {
            break;
        }
        // The box, as much of it as the window holds now.
        const long x = boxGiven ? std::min<long>(values[1], attributes.width - 1) : 0;
        const long y = boxGiven ? std::min<long>(values[2], attributes.height - 1) : 0;
        const long width = boxGiven ? std::min<long>(values[3], attributes.width - x)
                                    : attributes.width;
        const long height = boxGiven ? std::min<long>(values[4], attributes.height - y)
                                     : attributes.height;
        if (width <= 0 || height <= 0) {
            break;
        }
        XImage* image = XGetImage(display, window, static_cast<int>(x), static_cast<int>(y),
                                  static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  AllPlanes, ZPixmap);
        if (image == nullptr || xErrorSeen) {
            break;
        }
        const auto bytes = static_cast<std::size_t>(image->bytes_per_line) *
                           static_cast<std::size_t>(image->height);
        now.assign(image->data, image->data + bytes);
        XDestroyImage(image);
        if (now != last) {
            timespec at{};
            clock_gettime(CLOCK_REALTIME, &at);
            std::printf("%lld.%09ld\n", static_cast<long long>(at.tv_sec), at.tv_nsec);
            std::fflush(stdout);
            last.swap(now);
        }
        const timespec rest{0, 4'000'000};
        nanosleep(&rest, nullptr);
    }
    XCloseDisplay(display);
    return 0;
}
